#!/usr/bin/env bash
# Installs the Debian packages of deps/debian-packages.txt that are missing.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
mapfile -t pkgs < <(grep -v '^\s*#' "$here/deps/debian-packages.txt" | sed 's/\s//g' | grep -v '^$')
missing=()
for p in "${pkgs[@]}"; do
  # A Node from another source (such as NodeSource) brings its own npm.
  [ "$p" = npm ] && command -v npm >/dev/null 2>&1 && continue
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# The number-text tests also run under a German locale; generate it when it is missing.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  if [ "$(id -u)" -eq 0 ] && command -v localedef >/dev/null; then
    localedef -i de_DE -f UTF-8 de_DE.UTF-8 || echo "Could not generate de_DE.UTF-8; the locale tests are skipped"
  fi
fi
# The historian gateway's Node modules (node-opcua), exactly as its lockfile
# pins them, into a cache folder outside the source tree; again only when the
# lockfile changed.
modules=${VORAN_GATEWAY_MODULES:-${XDG_CACHE_HOME:-$HOME/.cache}/voran/gateway/node_modules}
cache=$(dirname "$modules")
if ! cmp -s "$here/gateway/package-lock.json" "$cache/package-lock.json" || [ ! -d "$modules" ]; then
  echo "Installing the gateway's Node modules into $cache"
  mkdir -p "$cache"
  cp "$here/gateway/package.json" "$here/gateway/package-lock.json" "$cache/"
  # A failure leaves the other tests runnable; the gateway's tests then say what is missing.
  if ! (cd "$cache" && npm ci --omit=dev --no-audit --no-fund --loglevel=error); then
    rm -f "$cache/package-lock.json"
    echo "Could not install the gateway's Node modules; the gateway's tests will fail"
  fi
fi
