#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs every Debian package the project needs to build, test, benchmark, fuzz, package
# and look at the windows headless (neovim: the LSP client the q5 lsp test talks to; time:
# the peak memory of q5 run --trace-last; nodejs and npm: the TextMate engine of the
# grammar test, which scripts/install-textmate.sh installs from the npm registry;
# clang-tidy-14 and gcovr: `make check` and `make coverage`). Safe to
# run again: it only calls apt when a package is missing.
set -euo pipefail

packages=(
  cmake g++ make pkg-config ninja-build
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libqt6svg6 libgl-dev
  libqscintilla2-qt6-dev
  qt6-translations-l10n libqscintilla2-qt6-l10n
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-format-14 clang-tidy-14 gcovr
  fonts-dejavu-core adwaita-icon-theme
  xvfb xauth imagemagick openbox xdotool x11-utils
  dpkg-dev file desktop-file-utils lintian appstream debootstrap
  python3-junitparser
  time
  neovim
  nodejs
)
# Node packages from elsewhere bring their own npm, which Debian's npm would conflict with.
command -v npm >/dev/null || packages+=(npm)

# Without network the grammar test skips (CI makes it fail instead: Q5_REQUIRE_TEXTMATE).
textmate() {
  "$(dirname "$0")/install-textmate.sh" || echo "install-deps: the TextMate engine was not installed; the grammar test will skip" >&2
  "$(dirname "$0")/install-dap-client.sh" || echo "install-deps: the debug adapter test client was not installed; its test will skip" >&2
}

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  textmate
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi

echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
textmate
