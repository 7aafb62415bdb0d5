#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the packages as a bare system gets them: a fresh minimal Debian 12 root
# (debootstrap --variant=minbase), apt-get install --no-install-recommends, then checks
# there what a student meets: German standard buttons, the tool bar's pictures and the help
# (tests/windows/InstalledSystemProbe, copied in with the Qt Test library it links), and
# q5 run on an installed example; removal at the end. Needs root and Debian's mirrors.
# The base root and the downloaded packages are kept in Q5_CI_CACHE between runs.
# Usage: check-minimal-root.sh Q5.deb Q5-WORKBENCH.deb PROBE
set -euo pipefail
if [ $# -ne 3 ]; then
  echo "usage: $0 Q5.deb Q5-WORKBENCH.deb PROBE" >&2
  exit 2
fi
# chroot and mount need root.
if [ "$(id -u)" -ne 0 ]; then
  exec sudo --preserve-env=Q5_CI_CACHE,Q5_DEBIAN_MIRROR "$0" "$@"
fi
cli=$(realpath "$1")
workbench=$(realpath "$2")
probe=$(realpath "$3")
cache=${Q5_CI_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/q5-ci}
mirror=${Q5_DEBIAN_MIRROR:-http://deb.debian.org/debian}
mkdir -p "$cache/archives/partial"

# The base root is made once; apt updates its lists in every run.
base=$cache/bookworm-minbase.tar
if [ ! -f "$base" ]; then
  echo "== making the minimal Debian 12 root (once; kept in $base)"
  fresh=$(mktemp -d)
  debootstrap --variant=minbase bookworm "$fresh" "$mirror" >/dev/null
  tar -C "$fresh" -cf "$base.part" .
  mv "$base.part" "$base"
  rm -rf "$fresh"
fi

root=$(mktemp -d /tmp/q5-minimal-root.XXXXXX)
cleanup() {
  for mount in "$root/var/cache/apt/archives" "$root/proc"; do
    mountpoint -q "$mount" && umount "$mount"
  done
  rm -rf "$root"
}
trap cleanup EXIT
tar -C "$root" -xf "$base"
mount -t proc proc "$root/proc"
mount --bind "$cache/archives" "$root/var/cache/apt/archives"
cp /etc/resolv.conf "$root/etc/resolv.conf"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }
# The cache folder belongs to the host, where the root's _apt user owns nothing.
echo 'APT::Sandbox::User "root";' > "$root/etc/apt/apt.conf.d/90q5-sandbox"

cp "$cli" "$root/tmp/q5.deb"
cp "$workbench" "$root/tmp/q5-workbench.deb"
in_root apt-get update -qq
pulled() { in_root apt-get install --simulate --no-install-recommends "$@" | grep -c '^Inst '; }
echo "== q5 alone pulls $(pulled /tmp/q5.deb) packages, with q5-workbench $(pulled /tmp/q5.deb /tmp/q5-workbench.deb)"
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    /tmp/q5.deb /tmp/q5-workbench.deb >/dev/null
echo "== installed with --no-install-recommends"

echo "== q5 run on an installed example"
in_root sh -c 'cd /tmp && cp /usr/share/q5/examples/hello.asm . && q5 run --max-steps 100000 hello.asm' | head -1 |
    grep -x 'Hallo, Q5!'

echo "== the workbench's German buttons, pictures and help, offscreen"
mkdir -p "$root/opt/q5-probe"
cp "$probe" "$root/opt/q5-probe/"
cp -L "$(ldconfig -p | awk '/libQt6Test\.so\.6 .*x86-64/ { print $NF; exit }')" "$root/opt/q5-probe/"
in_root env QT_QPA_PLATFORM=offscreen LD_LIBRARY_PATH=/opt/q5-probe \
    timeout 60 "/opt/q5-probe/$(basename "$probe")"

status=0
in_root env QT_QPA_PLATFORM=offscreen timeout 5 q5workbench /tmp/hello.asm >/dev/null 2>&1 || status=$?
if [ "$status" -ne 124 ]; then
  echo "q5workbench ended with status $status instead of running" >&2
  exit 1
fi
echo "q5workbench was still running after 5 s"

in_root env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq q5-workbench q5 >/dev/null
if in_root sh -c 'test -e /usr/bin/q5 || test -e /usr/bin/q5workbench || test -e /usr/share/q5'; then
  echo "files left behind after removal" >&2
  exit 1
fi
echo "== removed"
