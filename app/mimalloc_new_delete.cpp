// Routes every operator new/delete of the executable through mimalloc, so all text
// (std::string) and array storage lives in mimalloc's heap. The header defines the
// replaceable global operators; it must be included in exactly one translation unit.
#include <mimalloc-new-delete.h>
