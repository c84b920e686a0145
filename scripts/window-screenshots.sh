#!/usr/bin/env bash
# Runs the dialog tests on a virtual X server, framed by a window manager when
# one is installed (openbox), and leaves their screen pictures in the build
# tree: build/tests/window/x11-*.png and dialog-*.png.
set -euo pipefail
BUILD=${1:-build}
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
trap 'kill $server ${manager:-} 2>/dev/null || true' EXIT
sleep 1
export DISPLAY=$display
if command -v openbox >/dev/null; then
    openbox >/dev/null 2>&1 &
    manager=$!
    sleep 1
else
    echo "Оконный менеджер не установлен (openbox): рамки окон на снимках не видны." >&2
fi
cd "$BUILD/tests/window"
QT_QPA_PLATFORM=xcb ./window_tests --gtest_filter='DialogsTest.*'
ls "$PWD"/x11-*.png "$PWD"/dialog-*.png
