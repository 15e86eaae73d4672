#!/bin/sh
# ARJ x|e archivo [destino], as zumbel's install runs it on the host: unpacks every archive that
# matches (".ARJ" when the name has no extension) with zumbel-unpack (the CD scanner's own
# archive code and limits, as PKUNZIP), with their directories for x and without for e; its
# switches (-va, -y) are taken and need nothing. Each archive is unpacked into a scratch
# directory of its own and its files then placed below the target: a link it holds, or anything
# else neither a file nor a directory, is left out with a line ("Se omite LNK: es un enlace"),
# and a link met below the target is replaced, never written through (dospath.sh). Errorlevel
# 0 done, 2 bad drive (or a path that leads outside it) or no zumbel-unpack, 3 an archive
# damaged, encrypted, of a method not read, one volume of several or past the limits, 5 a file
# that cannot be written, 6 no archive, 7 bad command.
# shellcheck source=dospath.sh
. "$(dirname "$0")/dospath.sh"
# DOS has one console: what the host's programs say on standard error goes there too.
exec 2>&1
con_zonas

case $(mayus "${1:-}") in
  X) planos= ;;
  E) planos=-j ;;
  *)
    echo "Este ARJ sólo extrae: ARJ x archivo destino"
    exit 7
    ;;
esac
shift
patron=
destino=
for a in "$@"; do
  case $a in
    -* | /*) ;;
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
  echo "Uso: ARJ x archivo destino"
  exit 7
fi
case $(ultima "$patron") in *.*) ;; *) patron=$patron.ARJ ;; esac
# Beside drive-z/ when run from Z:, beside itself in a CD's zumbel\compress, else on PATH.
desempaca=$(dirname "$0")/../zumbel-unpack
[ -x "$desempaca" ] || desempaca=$(dirname "$0")/zumbel-unpack
[ -x "$desempaca" ] || desempaca=$(command -v zumbel-unpack) || {
  echo "Falta el programa zumbel-unpack de zumbel en este sistema."
  exit 2
}
un_arj() {
  f=$1
  echo "Extrayendo ${f##*/}"
  en_zona "$desempaca" $planos "$f" || exit 5
  # The links and devices it left out, each with its line ("Se omite LNK: es un enlace").
  printf '%s\n' "$salida" | grep '^Se omite ' || :
  # What it managed lands even when it fails, as it would unpacking in place.
  trae "$dst" || exit 5
  [ "$estado" -eq 0 ] || {
    printf '%s\n' "$salida" | grep -v '^Se omite ' | tail -n 3
    exit "$estado"
  }
}
cada_archivo "$patron" "$destino" 6 un_arj
