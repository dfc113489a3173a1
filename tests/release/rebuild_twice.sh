#!/usr/bin/env bash
# Makes the release of the commit checked out twice, one after the other, in two clones
# in folders of other names and depths, and passes when both give the same files, byte
# for byte, their checksums check, and neither exe names the folder it was built in.
#   rebuild_twice.sh SOURCE_TREE WORK_FOLDER
set -euo pipefail
source_tree=$1
work=$2
commit=$(git -C "$source_tree" rev-parse HEAD)
rm -rf "$work"
mkdir -p "$work"

clones=("$work/one" "$work/two/deeper")
for clone in "${clones[@]}"; do
  git clone -q --no-checkout "$source_tree" "$clone"
  git -C "$clone" checkout -q --detach "$commit"
  if ! "$clone/scripts/release.sh" >"$clone.log" 2>&1; then
    echo "release.sh failed in $clone:" >&2
    tail -n 40 "$clone.log" >&2
    exit 1
  fi
done

first=${clones[0]}/dist
second=${clones[1]}/dist
failed=0
if [[ $(ls "$first") != $(ls "$second") ]]; then
  echo "the two releases hold different files: $(ls "$first" | tr '\n' ' ')/ $(ls "$second" | tr '\n' ' ')" >&2
  failed=1
fi
for file in "$first"/*; do
  name=$(basename "$file")
  if ! cmp -s "$file" "$second/$name"; then
    echo "$name differs between the two releases" >&2
    failed=1
  fi
done
if ((failed)); then
  # Which entries of the zips differ, to find the cause.
  /usr/bin/python3 - "$first" "$second" >&2 <<'PY'
import sys, zipfile, pathlib
a, b = (pathlib.Path(p) for p in sys.argv[1:3])
for zip_a in a.glob("*.zip"):
    with zipfile.ZipFile(zip_a) as x, zipfile.ZipFile(b / zip_a.name) as y:
        for info in x.infolist():
            other = y.getinfo(info.filename) if info.filename in y.namelist() else None
            if other is None or x.read(info) != y.read(other) or info.date_time != other.date_time:
                print(f"  entry {info.filename} differs")
PY
  exit 1
fi

(cd "$first" && sha256sum --quiet -c SHA256SUMS) || { echo "SHA256SUMS does not check" >&2; exit 1; }
for clone in "${clones[@]}"; do
  if /usr/bin/python3 -c 'import sys, zipfile, glob
sys.stdout.buffer.write(zipfile.ZipFile(glob.glob(sys.argv[1] + "/*.zip")[0]).read("Gatewright.exe"))' \
    "$clone/dist" | grep -a -q -F "$clone"; then
    echo "the exe built in $clone names that folder" >&2
    exit 1
  fi
done
echo "both releases: $(cat "$first/SHA256SUMS")"
