#!/usr/bin/env bash
# desktop_files_test.sh CHECK DESKTOP_DIR: one check of the files that make
# Kanvo and Hozu part of a desktop. Exit 77 (skipped) when the tool the check
# needs is missing; scripts/install-deps installs them all.
set -euo pipefail
check=$1
dir=$2

need() {
    if ! command -v "$1" >/dev/null; then
        echo "SKIPPED: $1 is not installed (Debian package $2)"
        exit 77
    fi
}

case $check in
desktop)
    need desktop-file-validate desktop-file-utils
    # The validator prints warnings without failing; any output is a fault.
    out=$(desktop-file-validate "$dir"/org.kanvo.Kanvo.desktop "$dir"/org.kanvo.Hozu.desktop 2>&1) || {
        echo "$out"
        exit 1
    }
    if [ -n "$out" ]; then
        echo "$out"
        exit 1
    fi
    # A memo file opened from a file manager reaches kanvo as its one argument.
    grep -qx 'Exec=kanvo %f' "$dir"/org.kanvo.Kanvo.desktop
    grep -qx 'MimeType=text/x-kanvo-memo;' "$dir"/org.kanvo.Kanvo.desktop
    for key in Name GenericName Comment; do
        for f in "$dir"/org.kanvo.Kanvo.desktop "$dir"/org.kanvo.Hozu.desktop; do
            grep -q "^$key=" "$f" && grep -q "^$key\[ja\]=" "$f" || {
                echo "$f: $key needs an English value and a Japanese one"
                exit 1
            }
        done
    done
    ;;
appstream)
    need appstreamcli appstream
    appstreamcli validate --no-net "$dir"/org.kanvo.Kanvo.metainfo.xml
    ;;
mime)
    need xmllint libxml2-utils
    xmllint --noout "$dir"/kanvo-memo.xml
    need update-mime-database shared-mime-info
    # The database a desktop builds from the file: both spellings of the
    # extension map to the memo type, which is text.
    db=$(mktemp -d)
    trap 'rm -rf "$db"' EXIT
    mkdir "$db/packages"
    cp "$dir"/kanvo-memo.xml "$db/packages/"
    update-mime-database "$db"
    grep -qx '[0-9]*:text/x-kanvo-memo:\*\.kvn' "$db/globs2"
    grep -qx 'text/x-kanvo-memo text/plain' "$db/subclasses"
    ;;
*)
    echo "unknown check $check"
    exit 2
    ;;
esac
echo "$check: passed"
