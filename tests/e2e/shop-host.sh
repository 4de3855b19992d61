#!/usr/bin/env bash
# A shop host that is not a plain host name stops the configuration with a
# clear message, before anything is built.
#   shop-host.sh SOURCE-DIR
set -uo pipefail
source_dir=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

for bad in 'evil.com/x;rm' 'http://shop.example:8080'; do
    if cmake -S "$source_dir" -B "$scratch/build" -DBUILD_TESTING=OFF "-DSHOP_HOST=$bad" \
        >"$scratch/out" 2>&1; then
        echo "FAIL: configured with SHOP_HOST='$bad'" >&2
        exit 1
    fi
    if ! grep -q "SHOP_HOST must be a host name" "$scratch/out"; then
        echo "FAIL: no clear message for SHOP_HOST='$bad':" >&2
        cat "$scratch/out" >&2
        exit 1
    fi
    rm -rf "$scratch/build"
done
echo "PASS"
