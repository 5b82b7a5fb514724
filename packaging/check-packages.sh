#!/usr/bin/env bash
# check-packages.sh BUILD_DIR: makes the Debian packages of the build (CPack, into a temporary
# directory), extracts them with dpkg-deb, runs the command-line programs' --help from the
# extracted tree, and validates the desktop entry and the AppStream metainfo (offline).
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "check-packages: $*" >&2; exit 1; }

(cd "$work" && cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1) ||
    { cat "$work/cpack.log" >&2; fail "cpack failed"; }
admin=$(ls "$work"/out/orvane-admin_*.deb 2>/dev/null) || fail "no orvane-admin package"
cloud=$(ls "$work"/out/orvane-cloud_*.deb 2>/dev/null) || fail "no orvane-cloud package"

for deb in "$admin" "$cloud"; do
    echo "== $(basename "$deb")"
    dpkg-deb --field "$deb" Package Version Architecture Depends
    depends=$(dpkg-deb --field "$deb" Depends)
    # Computed by dpkg-shlibdeps: the C library and Qt at least.
    [[ $depends == *libc6* && $depends == *libqt6core6* ]] || fail "$(basename "$deb"): Depends not computed: $depends"
done

dpkg-deb -x "$admin" "$work/root"
dpkg-deb -x "$cloud" "$work/root"
for file in usr/bin/orvane-admin usr/bin/orvane-sync usr/bin/orvane-cloud \
    usr/share/applications/com.orvane.Admin.desktop usr/share/metainfo/com.orvane.Admin.metainfo.xml \
    usr/share/icons/hicolor/scalable/apps/com.orvane.Admin.svg \
    usr/share/icons/hicolor/48x48/apps/com.orvane.Admin.png \
    usr/share/man/man1/orvane-sync.1.gz usr/share/man/man1/orvane-cloud.1.gz; do
    [ -s "$work/root/$file" ] || fail "$file is not in the packages"
done
# orvane-cloud is in its own package only.
dpkg-deb -c "$admin" | grep -q 'usr/bin/orvane-cloud$' && fail "orvane-cloud is in the orvane-admin package"

"$work/root/usr/bin/orvane-sync" --help >"$work/sync-help.txt" || fail "orvane-sync --help failed"
grep -q -- '--password-file' "$work/sync-help.txt" || fail "orvane-sync --help names no options"
"$work/root/usr/bin/orvane-cloud" --help >"$work/cloud-help.txt" || fail "orvane-cloud --help failed"
grep -q -- '--listen' "$work/cloud-help.txt" || fail "orvane-cloud --help names no options"

desktop-file-validate "$work/root/usr/share/applications/com.orvane.Admin.desktop" ||
    fail "desktop entry not valid"
appstreamcli validate --no-net "$work/root/usr/share/metainfo/com.orvane.Admin.metainfo.xml" ||
    fail "metainfo not valid"
echo "check-packages: both packages built, extracted and checked"
