#!/usr/bin/env python3
# Writes src/services/net/CountryCodeTable.inc, the table of ISO 3166-1 alpha-2 codes and their
# numeric codes, from Debian's iso-codes data (the iso-codes package). Run by hand when that
# data changes; the build does not run it.
#   scripts/country_codes.py [/usr/share/iso-codes/json/iso_3166-1.json]
import json
import os
import sys

source = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/iso-codes/json/iso_3166-1.json"
with open(source, encoding="utf-8") as f:
    entries = json.load(f)["3166-1"]
rows = sorted((e["alpha_2"], int(e["numeric"], 10)) for e in entries)
out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src", "services", "net",
                   "CountryCodeTable.inc")
with open(out, "w", encoding="ascii") as f:
    f.write("// Written by scripts/country_codes.py from Debian's iso-codes data; do not edit.\n")
    f.write("// ISO 3166-1 alpha-2 code and numeric code, sorted by the alpha-2 code.\n")
    for alpha2, numeric in rows:
        f.write('{"%s", %d},\n' % (alpha2, numeric))
print("%d codes written to %s" % (len(rows), os.path.normpath(out)))
