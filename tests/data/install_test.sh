#!/usr/bin/env bash
# install_test.sh BUILD_DIR: installs the build into a temporary prefix and
# starts kanvo and hozu from there as a user would: offscreen, a fresh HOME,
# no KANVO_HOME. kanvo must copy the installed help memo file from
# share/kanvo/ into ~/.local/share/kanvo/.
set -euo pipefail
build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
prefix=$root/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

for f in bin/kanvo bin/hozu bin/kanvo-sound bin/kanvo-record share/kanvo/KanvoHLP.KVN \
    share/kanvo/KanvoHLP1.BMP share/kanvo/KanvoHLP2.WMF \
    share/kanvo/KANVO.WAV share/applications/org.kanvo.Kanvo.desktop \
    share/applications/org.kanvo.Hozu.desktop share/icons/hicolor/scalable/apps/kanvo.svg \
    share/icons/hicolor/scalable/apps/hozu.svg share/mime/packages/kanvo-memo.xml \
    share/metainfo/org.kanvo.Kanvo.metainfo.xml; do
    [ -e "$prefix/$f" ] || {
        echo "not installed: $f"
        exit 1
    }
done
# The shipped files come from share/kanvo/ alone, never from the build folder.
[ ! -e "$prefix/bin/data" ] || {
    echo "bin/data/ was installed"
    exit 1
}

home=$root/home
mkdir -p "$home"
run() {
    env -u KANVO_HOME -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u KANVO_LAUNCH_STANDIN \
        HOME="$home" QT_QPA_PLATFORM=offscreen KANVO_EXIT_WHEN_SHOWN=1 \
        timeout 60 "$prefix/bin/$1"
}
(cd "$home" && run kanvo) >"$root/kanvo.out"
grep -qx shown "$root/kanvo.out" || {
    echo "kanvo did not show its window"
    exit 1
}
for f in KanvoHLP.KVN KanvoHLP1.BMP KanvoHLP2.WMF; do
    cmp "$prefix/share/kanvo/$f" "$home/.local/share/kanvo/$f"
done
(cd "$home" && run hozu)
echo "installed kanvo and hozu started"
