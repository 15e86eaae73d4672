#!/bin/sh
# XCOPY origen destino [/S] [/E] [/Y], as zumbel's install runs it on the host: copies the files
# of a directory that match the pattern (all of them for "*.*" or a directory), with /S those
# of its subdirectories too and with /E the empty subdirectories as well. Files already there
# are overwritten: there is no keyboard to ask. The copies can be written, as DOS's XCOPY
# leaves them. A link in the source that would be copied is left out with a line ("Se omite
# LNK: es un enlace"), and a link met below the target is replaced, never written through
# (dospath.sh). Errorlevel 0 done, 1 nothing to copy, 4 bad command or drive (or a path that
# leads outside it), 5 a copy failed.
# shellcheck source=dospath.sh
. "$(dirname "$0")/dospath.sh"
# DOS has one console: what the host's programs say on standard error goes there too.
exec 2>&1

origen=
destino=
sub=
vacios=
for a in "$@"; do
  case $a in
    /*)
      # Switches may come together: /S/E/Y.
      resto=$a
      while [ -n "$resto" ]; do
        resto=${resto#/}
        op=${resto%%/*}
        resto=${resto#"$op"}
        case $(mayus "$op") in
          S) sub=1 ;;
          E) sub=1 vacios=1 ;;
        esac
      done
      ;;
    *)
      if [ -z "$origen" ]; then
        origen=$a
      elif [ -z "$destino" ]; then
        destino=$a
      fi
      ;;
  esac
done
if [ -z "$origen" ]; then
  echo "Uso: XCOPY origen destino [/S] [/E] [/Y]"
  exit 4
fi

# A directory named alone stands for all its files.
src=$(ruta_host "$origen") || exit 4
if [ -d "$src" ]; then
  masc='*.*'
else
  src=$(ruta_host "$(antes "$origen")") || exit 4
  masc=$(mayus "$(ultima "$origen")")
fi
[ -d "$src" ] || {
  echo "No se encuentra $origen"
  exit 1
}
dst=$(ruta_host "$(carpeta "${destino:-.}")" escribir) || exit 4

src=$(fisica "$src") && dst=$(fisica "$dst") || exit 4
if [ -n "$sub" ]; then
  case $dst/ in
    "$src"/*)
      echo "No se puede copiar un directorio dentro de sí mismo"
      exit 4
      ;;
  esac
fi
mkdir -p "$dst" || exit 5

profundidad=
[ -n "$sub" ] || profundidad="-maxdepth 1"
cd "$src" || exit 4
# A link is never copied, nor what it leads to: those that stand where a file the pattern
# takes, or with /S a directory, would be are named.
# shellcheck disable=SC2086 # $profundidad is empty or two words
find . -mindepth 1 $profundidad -type l | while IFS= read -r rel; do
  if [ -d "$rel" ]; then
    [ -n "$sub" ] || continue
  else
    coincide "$(mayus "${rel##*/}")" "$masc" || continue
  fi
  echo "Se omite $(en_dos "${rel#./}"): es un enlace"
done
# Each directory and file below the source takes the place below the target that carpeta_en
# gives (dospath.sh): each name found there without regard to case, else spelt as here.
if [ -n "$vacios" ]; then
  find . -mindepth 1 -type d | while IFS= read -r rel; do
    carpeta_en "$dst" "$rel" >/dev/null || exit 5
  done || exit 5
fi
# One line a file: its name in capitals, then its path ("LEEME.TXT/./AYUDA/leeme.txt").
copiados=$(
  find . $profundidad -type f | sed "h;s,.*/,,;$MAYUS;G;s/\n/\//" | {
    cuenta=0
    while IFS= read -r l; do
      coincide "${l%%/*}" "$masc" || continue
      rel=${l#*/}
      carp=$(carpeta_en "$dst" "${rel%/*}") || exit 5
      copia=$carp/$(nombre_en "$carp" "${rel##*/}" "${rel##*/}")
      # cp onto a link would write where it leads: the copy is a new file in its place.
      libre "$copia" && cp "$rel" "$copia" && chmod u+w "$copia" || exit 5
      cuenta=$((cuenta + 1))
    done
    echo $cuenta
  }
) || {
  echo "Error al copiar en $destino"
  exit 5
}
echo "$copiados archivo(s) copiado(s)"
[ "$copiados" -gt 0 ] || exit 1
