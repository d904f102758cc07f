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
# The Node modules of a folder of the tree, exactly as its lockfile pins
# them, into a cache folder outside the source tree; again only when the
# lockfile changed. A failure leaves the other tests runnable; the tests that
# need the modules then say what is missing.
install_node_modules() {  # folder, what it is, the modules folder
  local folder=$1 what=$2 modules=$3
  local cache
  cache=$(dirname "$modules")
  if ! cmp -s "$here/$folder/package-lock.json" "$cache/package-lock.json" || [ ! -d "$modules" ]; then
    echo "Installing the $what's Node modules into $cache"
    mkdir -p "$cache"
    cp "$here/$folder/package.json" "$here/$folder/package-lock.json" "$cache/"
    if ! (cd "$cache" && npm ci --omit=dev --no-audit --no-fund --loglevel=error); then
      rm -f "$cache/package-lock.json"
      echo "Could not install the $what's Node modules; the tests that need them will fail"
    fi
  fi
}
node_cache=${XDG_CACHE_HOME:-$HOME/.cache}/voran
# The historian gateway's (node-opcua).
install_node_modules gateway "historian gateway" "${VORAN_GATEWAY_MODULES:-$node_cache/gateway/node_modules}"
# The network solver's (the EPANET toolkit epanet-js).
install_node_modules epanet "network solver" "${VORAN_EPANET_MODULES:-$node_cache/epanet/node_modules}"
