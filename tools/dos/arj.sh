#!/bin/sh
# ARJ x|e archivo [destino], as zumbel's install runs it on the host: unpacks every archive that
# matches (".ARJ" when the name has no extension) with the host's arj, with their directories
# for x and without for e. Each archive is unpacked into a scratch directory of its own and its
# files then placed below the target: a link it holds, or anything else neither a file nor a
# directory, is left out with a line ("Se omite LNK: es un enlace"), and a link met below the
# target is replaced, never written through (dospath.sh). Errorlevel 0 done, 2 bad drive (or a
# path that leads outside it) or no arj on the host, 5 a file that cannot be written,
# 6 no archive, 7 bad command; else arj's own.
# shellcheck source=dospath.sh
. "$(dirname "$0")/dospath.sh"
# DOS has one console: what the host's programs say on standard error goes there too.
exec 2>&1
con_zonas

case $(mayus "${1:-}") in
  X) orden=x ;;
  E) orden=e ;;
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
command -v arj >/dev/null 2>&1 || {
  echo "Falta el programa arj en este sistema (apt-get install arj)."
  exit 2
}
un_arj() {
  f=$1
  echo "Extrayendo ${f##*/}"
  en_zona arj "$orden" -y "$f" || exit 5
  # What arj managed lands even when it fails, as it would unpacking in place.
  trae "$dst" || exit 5
  [ "$estado" -eq 0 ] || {
    printf '%s\n' "$salida" | tail -n 3
    exit "$estado"
  }
}
cada_archivo "$patron" "$destino" 6 un_arj
