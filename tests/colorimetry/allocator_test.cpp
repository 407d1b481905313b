// Text and array storage must come from mimalloc's heap: a build that silently fell back to
// the system allocator fails here.
#include <gtest/gtest.h>

#if defined(XYZWSV_USE_MIMALLOC)
#include <mimalloc.h>

#include <memory>
#include <string>
#include <vector>

TEST(Allocator, NewDeleteAndContainersUseMimalloc) {
  auto block = std::make_unique<char[]>(64);
  EXPECT_TRUE(mi_is_in_heap_region(block.get()));

  std::string text(1000, 'x');
  EXPECT_TRUE(mi_is_in_heap_region(text.data()));

  std::vector<double> values(401);
  EXPECT_TRUE(mi_is_in_heap_region(values.data()));
}
#endif
