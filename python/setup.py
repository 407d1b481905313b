"""Builds the xyzwsv extension from the project's own C++ sources.

The engine is compiled here exactly as CMake compiles it for the command line: C++20, the
same warnings, and -ffp-contract=off (the engine refuses to compile under reordering
maths), so that every result is bit for bit the one of xyzwsv-cli. The embedded tables (the
spectral loci, the colour-matching functions, the illuminants, the Forel-Ule scale and
sensors) are written by the project's own generators (cmake/Embed*.cmake, run with
`cmake -P`) from the same CSV files and the same list (colorimetry/embedded_tables.cmake) as
in the CMake build, so each table has one source of truth. Nothing is fetched from a network.
"""

import re
import shlex
import shutil
import subprocess
from pathlib import Path

from pybind11.setup_helpers import Pybind11Extension
from setuptools import setup
from setuptools.command.build_ext import build_ext

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent  # the project: colorimetry/, reports/, cmake/
DATA = ROOT / "colorimetry" / "data"
TABLE_LIST = ROOT / "colorimetry" / "embedded_tables.cmake"


def embedded_tables():
    """Each embedded table as (source file written, generator, the generator's arguments),
    read from the list that colorimetry/CMakeLists.txt reads too: one
    xyzwsv_embedded_table(<source> <generator> <arguments...>) call per table, its arguments
    plain words and double-quoted texts."""
    text = TABLE_LIST.read_text(encoding="utf-8")
    calls = re.findall(r"^xyzwsv_embedded_table\(([^)]*)\)", text, flags=re.MULTILINE)
    if not calls:
        raise RuntimeError(f"no embedded tables in {TABLE_LIST}")
    tables = []
    for call in calls:
        source, generator, *arguments = shlex.split(call, comments=True)
        tables.append((source, ROOT / "cmake" / generator, arguments))
    return tables


TABLES = embedded_tables()


def table_inputs(arguments):
    """The CSV files a generator reads: its arguments that name one."""
    return [DATA / argument for argument in arguments if argument.endswith(".csv")]


def library_sources(folder, target):
    """The .cpp files of a CMake library target, read from its folder's CMakeLists.txt,
    so that the package compiles exactly what the command line links."""
    text = (ROOT / folder / "CMakeLists.txt").read_text(encoding="utf-8")
    match = re.search(r"add_library\(\s*" + target + r"\s+STATIC\s+([^)]*)\)", text)
    if match is None:
        raise RuntimeError(f"no library {target} in {folder}/CMakeLists.txt")
    names = [n for n in match.group(1).split() if n.endswith(".cpp") and "$" not in n]
    return [str(ROOT / folder / n) for n in names]


# The exactness flags of cmake/CompilerFlags.cmake, plus the Release optimisation level.
# They come after any inherited CFLAGS, so they win over what the interpreter was built with.
EXACT_FLAGS = ["-O3", "-Wall", "-Wextra", "-ffp-contract=off",
               "-finput-charset=UTF-8", "-fexec-charset=UTF-8"]


def project_version():
    text = (ROOT / "CMakeLists.txt").read_text(encoding="utf-8")
    return re.search(r"project\(xyzwsv VERSION ([0-9.]+)", text).group(1)


class BuildEngine(build_ext):
    """Writes the embedded tables' sources with the project's generators, then compiles."""

    def run(self):
        cmake = shutil.which("cmake")
        if cmake is None:
            raise RuntimeError("cmake is needed to generate the engine's embedded tables")
        generated = Path(self.build_temp).resolve()
        generated.mkdir(parents=True, exist_ok=True)
        for name, generator, arguments in TABLES:
            table = generated / name
            subprocess.run([cmake, f"-DDATA={DATA}", f"-DOUT={table}",
                            "-DTABLE=" + ";".join(arguments), "-P", str(generator)], check=True)
            for ext in self.extensions:
                if str(table) not in ext.sources:
                    ext.sources.append(str(table))
        super().run()


# The CMake libraries the package compiles, as (folder, target). The diagram library gives the
# hue pages; its atlas PDF sources (cairo) are added outside its add_library list and so stay
# out: the package has no atlas.
ENGINE_LIBRARIES = [("colorimetry", "xyzwsv_colorimetry"), ("text", "xyzwsv_text"),
                    ("uncertainty", "xyzwsv_uncertainty"), ("reports", "xyzwsv_reports"),
                    ("diagram", "xyzwsv_diagram"), ("batch", "xyzwsv_batch")]
ENGINE_FOLDERS = [folder for folder, _ in ENGINE_LIBRARIES]


def header_files():
    """Everything a compiled object depends on besides its own source: the engine's headers,
    the tables' data and their generators. Listed so that a rebuild in a kept build directory
    notices a header-only change."""
    files = [p for folder in ENGINE_FOLDERS for p in (ROOT / folder).glob("*.h")]
    tables = [path for _, generator, arguments in TABLES
              for path in table_inputs(arguments) + [generator]]
    return [str(p) for p in files + tables + [TABLE_LIST, ROOT / "CMakeLists.txt"]]


engine = Pybind11Extension(
    "xyzwsv._engine",
    # Absolute paths keep the object files inside the build directory.
    # (the generated tables join in BuildEngine).
    sources=[str(HERE / "src" / "xyzwsv" / "_engine.cpp")] +
            [source for folder, target in ENGINE_LIBRARIES
             for source in library_sources(folder, target)],
    include_dirs=[str(ROOT)],
    depends=header_files(),
    cxx_std=20,
    extra_compile_args=EXACT_FLAGS,
)

setup(
    version=project_version(),
    ext_modules=[engine],
    cmdclass={"build_ext": BuildEngine},
)
