#!/bin/sh
# PKUNZIP [-d] [-$] archivo [destino], as zumbel's install runs it on the host: unpacks every
# archive that matches (".ZIP" when the name has no extension) with zumbel-unpack (the CD
# scanner's own archive code and limits, in the tool directory above drive-z/), over what is
# there; with their directories for -d, flat without. Each archive is unpacked into a
# scratch directory of its own and its files then placed below the target: a link it holds, or
# anything else neither a file nor a directory, is left out with a line ("Se omite LNK: es un
# enlace"), and a link met below the target is replaced, never written through (dospath.sh).
# Errorlevel 0 done, 2 bad drive (or a path that leads outside it) or no zumbel-unpack,
# 3 an archive damaged, encrypted, of a method not read or past the limits, 9 no archive,
# 10 bad command, 50 a file that cannot be written.
# shellcheck source=dospath.sh
. "$(dirname "$0")/dospath.sh"
# DOS has one console: what the host's programs say on standard error goes there too.
exec 2>&1
con_zonas

patron=
destino=
planos=-j
for a in "$@"; do
  case $a in
    -* | /*) case $a in *[dD]*) planos= ;; esac ;;
    *)
      if [ -z "$patron" ]; then
        patron=$a
      elif [ -z "$destino" ]; then
        destino=$a
      fi
      ;;
  esac
done
if [ -z "$patron" ]; then
  echo "Uso: PKUNZIP [-d] archivo destino"
  exit 10
fi
case $(ultima "$patron") in *.*) ;; *) patron=$patron.ZIP ;; esac
# Beside drive-z/ when run from Z:, beside itself in a CD's zumbel\compress, else on PATH.
desempaca=$(dirname "$0")/../zumbel-unpack
[ -x "$desempaca" ] || desempaca=$(dirname "$0")/zumbel-unpack
[ -x "$desempaca" ] || desempaca=$(command -v zumbel-unpack) || {
  echo "Falta el programa zumbel-unpack de zumbel en este sistema."
  exit 2
}
un_zip() {
  f=$1
  echo "Descomprimiendo ${f##*/}"
  en_zona "$desempaca" $planos "$f" || exit 50
  # The links and devices it left out, each with its line ("Se omite LNK: es un enlace").
  printf '%s\n' "$salida" | grep '^Se omite ' || :
  # What it managed lands even when it fails, as it would unpacking in place.
  trae "$dst" || exit 50
  [ "$estado" -eq 0 ] || {
    printf '%s\n' "$salida" | grep -v '^Se omite ' | tail -n 3
    exit "$estado"
  }
}
cada_archivo "$patron" "$destino" 9 un_zip
