#!/usr/bin/env bash
# The Debian package unpacked into a scratch root: the files where the desktop
# looks for them, dependencies found from the libraries, a valid desktop entry
# and study type, manual pages without warnings (tirlan-batch's describing
# every option of its --help), and the installed tirlan-batch giving on an
# installed example what the build tree gives.
# Builds the package itself, in a few seconds.
#
#   InstalledPackageTest.sh CPACK CPACK_CONFIG BUILD_TREE_TIRLAN_BATCH
set -euo pipefail

cpack=$1
config=$2
built_batch=$3
fail() { echo "FAILED: $*" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# As `make package` builds it, into the scratch folder.
"$cpack" -G DEB -B "$scratch/package" --config "$config" >/dev/null || fail "cpack failed"
packages=("$scratch"/package/tirlan_*.deb)
[[ ${#packages[@]} -eq 1 && -f ${packages[0]} ]] || fail "expected one package"
deb=${packages[0]}
root=$scratch/root
dpkg-deb -x "$deb" "$root"

for file in usr/bin/tirlan usr/bin/tirlan-batch usr/share/applications/tirlan.desktop \
            usr/share/mime/packages/tirlan.xml usr/share/icons/hicolor/scalable/apps/tirlan.svg \
            usr/share/man/man1/tirlan.1.gz usr/share/man/man1/tirlan-batch.1.gz usr/share/tirlan/Examples/lab.lab \
            usr/share/tirlan/Examples/linear-gaussian.sfd usr/share/doc/tirlan/guide/index.html \
            usr/share/doc/tirlan/guide/formulas.html usr/share/doc/tirlan/guide/pictures/modeling.png; do
    [[ -e $root/$file ]] || fail "$file is not in the package"
done
[[ -x $root/usr/bin/tirlan && -x $root/usr/bin/tirlan-batch ]] || fail "the programs are not executable"

# Dependencies: those found from the shared libraries and those loaded at run time.
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libqt6svg6 libqt6webenginewidgets6 libjpeg62-turbo qt6-qpa-plugins fonts-dejavu-core; do
    grep -q "$needed" <<<"$depends" || fail "Depends lacks $needed: $depends"
done

# The desktop entry opens a study given to it, of the type the package declares for *.sfd.
desktop=$root/usr/share/applications/tirlan.desktop
desktop-file-validate "$desktop" || fail "invalid desktop entry"
grep -qx 'Exec=tirlan %f' "$desktop" || fail "the desktop entry does not pass the file"
grep -qx 'Icon=tirlan' "$desktop" || fail "the desktop entry names another icon"
study_type=$(sed -n 's/^MimeType=\(.*\);$/\1/p' "$desktop")
[[ -n $study_type ]] || fail "the desktop entry declares no study type"
update-mime-database "$root/usr/share/mime"
grep -qx "50:$study_type:\*.sfd" "$root/usr/share/mime/globs2" || fail "*.sfd is not $study_type"

# The manual pages: no warnings, and every option of tirlan-batch --help described.
for name in tirlan tirlan-batch; do
    page=$scratch/$name.1
    zcat "$root/usr/share/man/man1/$name.1.gz" >"$page"
    warnings=$(groff -k -man -Tutf8 -ww -z "$page" 2>&1)
    [[ -z $warnings ]] || fail "the manual page of $name has warnings: $warnings"
done
# An option is described when it heads a tagged paragraph (.TP).
described=$(awk 'previous == ".TP" { print } { previous = $0 }' "$scratch/tirlan-batch.1" | grep -o '\\-\\-[a-z-]*' | sed 's/\\-/-/g')
options=$("$root/usr/bin/tirlan-batch" --help | sed -n 's/^  \(--[a-z-]*\).*/\1/p')
[[ -n $options ]] || fail "no options in --help"
for option in $options; do
    grep -qx -- "$option" <<<"$described" || fail "the manual page does not describe $option"
done

# The installed tirlan-batch finds the installed guide.
guide=$("$root/usr/bin/tirlan-batch" --guide) || fail "--guide failed"
[[ $guide == "$root/usr/share/doc/tirlan/guide" ]] || fail "--guide says $guide"

# The installed tirlan-batch on an installed example: the build tree's doubles.
example=$root/usr/share/tirlan/Examples/linear-gaussian.sfd
installed=$("$root/usr/bin/tirlan-batch" "$example" --steps 3 --iterations 100 --json -)
expected=$("$built_batch" "$example" --steps 3 --iterations 100 --json -)
[[ $installed == "$expected" ]] || fail "the installed tirlan-batch differs from the built one"
grep -q '"steps": 3' <<<"$installed" || fail "no results: $installed"
echo "package ok: $(basename "$deb")"
