#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Skerrow need, when missing.
#   tools/deps.sh               the Linux build and its tests
#   tools/deps.sh windows       the Windows cross-build, its zip and its installer
#   tools/deps.sh packages      the .deb and the checks of what the release files install
#   tools/deps.sh windows-test  the Windows cross-build and running its tests under Wine
#   tools/deps.sh coverage      the Linux build, its tests and the coverage report (gcovr)
set -euo pipefail

case "${1:-}" in
  windows | windows-test)
    packages=(cmake ninja-build ccache g++-mingw-w64-x86-64-posix zip nsis)
    [ "$1" = windows-test ] && packages+=(googletest wine wine64 xvfb xauth openbox passwd)
    ;;
  packages)
    packages=(lintian appstream desktop-file-utils mmdebstrap wine wine64 xvfb xauth passwd
      unzip)
    ;;
  *)
    packages=(
      build-essential cmake ninja-build ccache pkg-config
      qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
      libgtest-dev libgmock-dev
      unrtf time python3
      clang libclang-rt-14-dev
    )
    [ "${SKERROW_GUI_TOOLS:-0}" = 1 ] && packages+=(xvfb xauth imagemagick)
    [ "${1:-}" = coverage ] && packages+=(gcovr)
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
