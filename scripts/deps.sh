#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when they are missing.
# The package (`make package`) needs dpkg-dev and file; its test checks the
# manual page, the desktop entry and the study type with the last three.
set -euo pipefail

packages=(make cmake ninja-build g++ clang libclang-rt-14-dev qt6-base-dev qt6-webengine-dev qt6-svg-dev libjpeg62-turbo-dev
          qt6-base-private-dev libgtest-dev libbenchmark-dev fonts-dejavu-core locales xvfb xauth qt6-translations-l10n
          dpkg-dev file groff-base desktop-file-utils shared-mime-info
          parallel clang-format python3-numpy libsleef-dev)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if ((${#missing[@]})); then
    echo "Устанавливаются пакеты: ${missing[*]}"
    if [[ $(id -u) -ne 0 ]]; then
        echo "Не хватает пакетов: ${missing[*]}. Установите их от имени root: apt-get install ${missing[*]}" >&2
        exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    if ! apt-get install -y -qq "${missing[@]}"; then
        echo "Не удалось установить пакеты: ${missing[*]}" >&2
        exit 1
    fi
fi

# A comma-separator locale for the number text tests.
if ! locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$'; then
    if [[ $(id -u) -eq 0 ]]; then
        localedef -i ru_RU -f UTF-8 ru_RU.UTF-8 || echo "Не удалось создать локаль ru_RU.UTF-8" >&2
    fi
fi
