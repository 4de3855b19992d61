#!/usr/bin/env bash
# Runs a command of this project in a fresh root of the other supported Debian
# release: Debian 13 (trixie) from a Debian 12 (bookworm) host, Debian 12 from
# a Debian 13 host. The root's base, a minimal system made with Debian's own
# mmdebstrap, is kept in /var/cache/poster-calculator and made again once a
# week; every run unpacks a fresh copy, so what a run installs never leaks
# into the next. The packages it downloads are kept beside the base, so a
# second run fetches only what changed in the archive.
#
# The source tree goes in as git sees it (its history, its tracked files as
# they are in the work tree, and new ones it does not ignore), without the
# host's build folders. The command runs as root in
# its own mount and process namespaces: its mounts, and any process it leaves
# behind, end with it.
#   other-release.sh COMMAND...      e.g. other-release.sh bash scripts/test.sh --host-only
#   other-release.sh --release bookworm|trixie COMMAND...
#                                    a fresh root of the release named, the
#                                    host's own included (a new machine's view)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

usage() {
    echo "usage: $0 [--release bookworm|trixie] COMMAND..." >&2
    exit 2
}
release=
if [[ ${1:-} == --release ]]; then
    release=${2:-}
    shift 2 || usage
fi
[[ $# -gt 0 ]] || usage
if [[ $(id -u) -ne 0 ]]; then
    exec sudo --preserve-env=CI "$0" ${release:+--release "$release"} "$@"
fi

if [[ -z $release ]]; then
    # shellcheck source=/dev/null
    host=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    case "$host" in
    bookworm) release=trixie ;;
    trixie) release=bookworm ;;
    *)
        echo "other-release.sh: this host is neither Debian 12 nor Debian 13 ('$host')" >&2
        exit 1
        ;;
    esac
fi
case "$release" in
bookworm) name="Debian 12" ;;
trixie) name="Debian 13" ;;
*) usage ;;
esac

if ! command -v mmdebstrap >/dev/null; then
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends mmdebstrap ||
        { apt-get -o DPkg::Lock::Timeout=900 update -qq &&
            DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends mmdebstrap; }
fi

cache=/var/cache/poster-calculator
base=$cache/$release-base.tar
archives=$cache/$release-archives
mkdir -p "$cache" "$archives/partial"
if [[ ! -s $base ]] || [[ -n $(find "$base" -mtime +7) ]]; then
    echo "== Making the base of a $name root ($release) with mmdebstrap"
    mmdebstrap --quiet --variant=apt --include=ca-certificates,git \
        --format=tar "$release" "$base.new" \
        "deb http://deb.debian.org/debian $release main" \
        "deb http://deb.debian.org/debian $release-updates main" \
        "deb http://deb.debian.org/debian-security $release-security main"
    mv "$base.new" "$base"
fi

root=$(mktemp -d /var/tmp/poster-calculator-$release.XXXXXX)
cleanup() {
    # The namespace's mounts are gone with it; only the files are left.
    rm -rf --one-file-system "$root"
}
trap cleanup EXIT
trap 'exit 143' TERM INT
tar -xf "$base" -C "$root"
# Keep what apt downloads: the root's apt keeps the packages it installed.
rm -f "$root/etc/apt/apt.conf.d/docker-clean"
# A clone, for the history the packages take their date from, with the work
# tree's own state laid over it: changes not yet committed go in too.
git clone --quiet --no-hardlinks "$top" "$root/src/poster-calculator"
(cd "$top" && git ls-files -z --cached --others --exclude-standard |
    tar --null --no-recursion --ignore-failed-read -cf - --files-from=-) |
    tar -xf - -C "$root/src/poster-calculator"
(cd "$top" && git ls-files -z --deleted) | (cd "$root/src/poster-calculator" && xargs -0r rm -f --)
# The root reaches the archive and the npm registry as this host does: by its
# name servers and proxies, trusting the certificate authorities this host's
# administrator added, with this host's npm settings.
cp /etc/resolv.conf "$root/etc/resolv.conf"
if compgen -G '/usr/local/share/ca-certificates/*' >/dev/null; then
    cp -r /usr/local/share/ca-certificates/. "$root/usr/local/share/ca-certificates/"
fi
[[ ! -f /etc/npmrc ]] || cp /etc/npmrc "$root/etc/npmrc"
[[ ! -f $HOME/.npmrc ]] || cp "$HOME/.npmrc" "$root/root/.npmrc"

echo "== $name ($release), in a fresh root: $*"
# The command's arguments reach the inner shell as its positional parameters.
unshare --mount --pid --fork --kill-child -- bash -euo pipefail -c '
    root=$1 archives=$2
    shift 2
    mount --make-rprivate /
    mount -t proc proc "$root/proc"
    mount --rbind /sys "$root/sys"
    mount --rbind /dev "$root/dev"
    mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
    mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
    mount -t tmpfs -o mode=755 tmpfs "$root/run"
    mount --bind "$archives" "$root/var/cache/apt/archives"
    chroot "$root" update-ca-certificates >/dev/null 2>&1
    passed=()
    for name in http_proxy https_proxy no_proxy HTTP_PROXY HTTPS_PROXY NO_PROXY \
        NODE_EXTRA_CA_CERTS SSL_CERT_FILE SSL_CERT_DIR; do
        [[ -z ${!name:-} ]] || passed+=("$name=${!name}")
    done
    exec chroot "$root" /usr/bin/env -i \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        HOME=/root LANG=C.UTF-8 ${CI:+CI=$CI} "${passed[@]}" \
        bash -c "cd /src/poster-calculator && exec \"\$@\"" bash "$@"
' bash "$root" "$archives" "$@"
