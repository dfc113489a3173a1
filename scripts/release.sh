#!/usr/bin/env bash
# Builds the player's download from the commit checked out and writes
#   dist/Gatewright-<version>-win64.zip   the exe, the README and the licence texts of
#                                         what is linked into the exe
#   dist/SHA256SUMS                       its checksum, for `sha256sum -c`
# (or into the folder given as the first argument). The same commit gives the same
# bytes in any folder, at any time: the build starts from the commit's files alone in
# a fresh folder, the compiler writes no build folder into the exe, the linker no time
# stamp, and the zip holds its files in a fixed order with the commit's time and fixed
# modes.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
dist=$(realpath -m "${1:-$root/dist}")
cd "$root"

if [[ -n $(git status --porcelain --untracked-files=no) ]]; then
  echo "release.sh: the tree has changes that are not committed; a release is built from a commit" >&2
  exit 1
fi
"$root/scripts/setup.sh"

commit=$(git rev-parse HEAD)
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct "$commit")
export SOURCE_DATE_EPOCH

work="$root/build-release"
rm -rf "$work"
mkdir -p "$work/source"
git archive --format=tar "$commit" | tar -x -C "$work/source"

# Both folders are named alike in the exe whatever they are called here.
prefix_map="-ffile-prefix-map=$work/source=. -ffile-prefix-map=$work/build=build"
cmake -S "$work/source" -B "$work/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$work/source/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DGATEWRIGHT_TESTS=OFF \
  -DCMAKE_C_FLAGS="$prefix_map" -DCMAKE_CXX_FLAGS="$prefix_map" >"$work/configure.log"
cmake --build "$work/build" --target Gatewright

version=$(sed -n 's/^#define GATEWRIGHT_VERSION_TEXT "\(.*\)"$/\1/p' "$work/build/generated/Version.h")
zip_name="Gatewright-$version-win64.zip"
mkdir -p "$dist"
rm -f "$dist/$zip_name" "$dist/SHA256SUMS"

# The licences of what the static exe carries: the MinGW-w64 runtime and winpthreads,
# GCC's libgcc and libstdc++ (under the GCC Runtime Library Exception), nlohmann's JSON
# and stb_image, as Debian's packages of them state them.
/usr/bin/python3 "$root/scripts/release_zip.py" "$dist/$zip_name" \
  "Gatewright.exe=$work/build/Gatewright.exe" \
  "README.md=$work/source/README.md" \
  "licences/mingw-w64-runtime-and-winpthreads.txt=/usr/share/doc/mingw-w64-x86-64-dev/copyright" \
  "licences/gcc-runtime-libgcc-libstdc++.txt=/usr/share/doc/gcc-mingw-w64-base/copyright" \
  "licences/GPL-3.txt=/usr/share/common-licenses/GPL-3" \
  "licences/nlohmann-json.txt=/usr/share/doc/nlohmann-json3-dev/copyright" \
  "licences/stb.txt=/usr/share/doc/libstb-dev/copyright"
(cd "$dist" && sha256sum "$zip_name" >SHA256SUMS)
echo "release.sh: $dist/$zip_name of commit $commit"
cat "$dist/SHA256SUMS"
