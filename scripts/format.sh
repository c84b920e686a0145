#!/usr/bin/env bash
# Checks the C++ sources against .clang-format, or formats them in place with
# --apply. With paths, only the sources under them; without, every source of
# the tree except the build folders.
#   scripts/format.sh [--apply] [PATH...]
# The check exits with 1 and names the files that would change.
set -euo pipefail
cd "$(dirname "$0")/.."

apply=0
if [[ ${1:-} == --apply ]]; then
    apply=1
    shift
fi
for path in "$@"; do
    if [[ $path == -* ]]; then
        echo "Неизвестный ключ: $path. Вызов: scripts/format.sh [--apply] [ПУТЬ...]" >&2
        exit 2
    fi
    if [[ ! -e $path ]]; then
        echo "Нет такого файла или папки: $path" >&2
        exit 2
    fi
done

# Another major version lays the same code out differently: its check would
# report differences that are not there.
formatter=${CLANG_FORMAT:-clang-format}
if ! command -v "$formatter" >/dev/null; then
    echo "Не найден $formatter; установите его: make deps" >&2
    exit 2
fi
major=$("$formatter" --version | sed -n 's/.*version \([0-9]*\)\..*/\1/p')
if [[ $major != 14 ]]; then
    echo "Нужен clang-format 14, а $formatter — версии ${major:-неизвестной}" >&2
    exit 2
fi

# A broken .clang-format would otherwise show as every file differing.
if ! "$formatter" --style=file --assume-filename=check.cpp --dump-config >/dev/null; then
    echo "Не читается .clang-format" >&2
    exit 2
fi

(($# == 0)) && set -- .
sources=()
while IFS= read -r -d '' file; do
    sources+=("${file#./}")
done < <(find "$@" \( -name .git -o -path './build' -o -path './build-*' \) -prune -o \
    -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
if ((${#sources[@]} == 0)); then
    echo "Нет исходных файлов C++ в: $*" >&2
    exit 2
fi

jobs=${JOBS:-$(nproc)}
if ((apply)); then
    printf '%s\0' "${sources[@]}" | xargs -0 -n 16 -P "$jobs" "$formatter" -i --style=file
    exit 0
fi
differing=$(printf '%s\0' "${sources[@]}" |
    xargs -0 -n 1 -P "$jobs" sh -c '"$0" --dry-run -Werror --style=file "$1" >/dev/null 2>&1 || echo "$1"' "$formatter" |
    sort)
if [[ -n $differing ]]; then
    echo "$differing"
    echo "Не по .clang-format: $(wc -l <<<"$differing") из ${#sources[@]} файлов; исправит scripts/format.sh --apply" >&2
    exit 1
fi
echo "Все ${#sources[@]} файлов C++ оформлены по .clang-format"
