#!/usr/bin/env bash
# `cpack -G DEB`: the package carries the programs, data, launcher, icon and metainfo under
# /usr, declares the libraries it links and loads, its programs run unpacked, and apt finds
# every dependency on this system (a simulation: nothing is installed).
set -uo pipefail
build=$1
app_id=$2
for tool in cpack dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || { echo "SKIP: needs $tool (dpkg-dev)"; exit 77; }
done
work=$(mktemp -d /tmp/lanivox-deb.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 || fail "cpack: $(tail -5 "$work/cpack.log")"
deb=$(ls "$work"/lanivox_*_amd64.deb 2>/dev/null | head -1)
[ -n "$deb" ] || fail "no package: $(ls "$work")"

dpkg-deb -I "$deb" >"$work/info" || fail "dpkg-deb -I"
depends=$(sed -n 's/^ Depends: //p' "$work/info")
echo "Depends: $depends"
for package in libsdl2-2.0-0 libqt6widgets6 libpng16-16 libc6 libgl1 libgl1-mesa-dri qt6-qpa-plugins libxrandr2; do
  [[ ", $depends," == *", $package"[\ ,]* ]] || fail "Depends lacks $package"
done
grep -q '^ Package: lanivox$' "$work/info" || fail "not named lanivox"
grep -q '^ Section: games$' "$work/info" || fail "not in games"

dpkg-deb -c "$deb" | awk '{print $6}' >"$work/files"
for file in ./usr/bin/lanesim ./usr/bin/lanesim-replay ./usr/libexec/lanivox/config ./usr/share/lanivox/data/Pin.ms3d \
  ./usr/share/applications/$app_id.desktop ./usr/share/metainfo/$app_id.metainfo.xml \
  ./usr/share/icons/hicolor/48x48/apps/$app_id.png ./usr/share/icons/hicolor/256x256/apps/$app_id.png; do
  grep -qx -- "$file" "$work/files" || fail "the package lacks $file"
done
if grep -v '^\./usr/' "$work/files" | grep -qv '^\./$'; then fail "files outside /usr: $(grep -v '^\./usr/' "$work/files")"; fi

# The packaged (stripped) programs run where they are unpacked: they find their files relative
# to themselves, and replay as the build's do.
dpkg-deb -x "$deb" "$work/root" || fail "dpkg-deb -x"
printf 'seed 3\ntick 5\nclick left\ntick 2000\ndump\n' >"$work/throw.replay"
"$work/root/usr/bin/lanesim-replay" "$work/throw.replay" >"$work/packaged.json" || fail "the packaged lanesim-replay"
"$build/lanesim-replay" "$work/throw.replay" >"$work/built.json" || fail "the build's lanesim-replay"
cmp -s "$work/packaged.json" "$work/built.json" || fail "the packaged lanesim-replay prints other JSON"
"$work/root/usr/bin/lanesim" --version | grep -q '^lanesim ' || fail "the packaged lanesim --version"
"$work/root/usr/libexec/lanivox/config" --version | grep -q '^config ' || fail "the packaged config --version"

# Where apt knows the archive, every dependency must be there for it.
if command -v apt-get >/dev/null && apt-cache policy libsdl2-2.0-0 2>/dev/null | grep -q 'Candidate: [0-9]'; then
  apt-get install -s --no-install-recommends "$deb" >"$work/apt" 2>&1 || fail "apt cannot install it: $(tail -5 "$work/apt")"
  grep -q '^Inst lanivox ' "$work/apt" || fail "apt would not install it: $(tail -5 "$work/apt")"
fi
echo "Debian package: ok"
