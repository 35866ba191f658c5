# needed FILE: the shared libraries FILE names in its dynamic section, one a line.
needed() { readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'; }
