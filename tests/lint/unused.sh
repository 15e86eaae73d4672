#!/bin/sh
# A script the lint step must refuse: a variable set and never read (shellcheck's SC2034).
unused=yes
echo done
