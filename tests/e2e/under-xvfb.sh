#!/usr/bin/env bash
# Runs a command on a private X server with Qt's X11 platform, e.g. the window
# tests, which otherwise run on Qt's offscreen platform.
#   under-xvfb.sh COMMAND [ARGUMENT...]
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "$0")/common.sh"

start_xserver
QT_QPA_PLATFORM=xcb "$@"
