# DOS paths for the install tools (XCOPY, ARJ, PKUNZIP) that zumbel runs on the host. A DOS path
# such as E:\JUEGOS\NAVAL\*.ARJ becomes a host path through the drives zumbel passes in
# ZUMBEL_DRIVE_<letter> and the DOS current directory in ZUMBEL_CWD (whose host directory is
# the tool's own). Names are found without regard to case, as DOS does; a name not there yet is
# spelt in capitals, as DOS would create it. The build pastes this file into each tool, so that
# each one is a single file.
#
# DOS knows no links, and a tool that followed one could write anywhere on the host. So a DOS
# path whose existing part leads outside its drive's root, once its links are resolved, is
# refused as a bad drive is; a link that stays inside the drive is followed.

# DOS's upper case in code page 850: a-z and the accented letters that have a capital there.
MAYUS='y/abcdefghijklmnopqrstuvwxyz/ABCDEFGHIJKLMNOPQRSTUVWXYZ/
s/á/Á/g;s/é/É/g;s/í/Í/g;s/ó/Ó/g;s/ú/Ú/g;s/ñ/Ñ/g;s/ü/Ü/g;s/ç/Ç/g;s/à/À/g;s/è/È/g;s/ì/Ì/g
s/ò/Ò/g;s/ù/Ù/g;s/â/Â/g;s/ê/Ê/g;s/î/Î/g;s/ô/Ô/g;s/û/Û/g;s/ä/Ä/g;s/ë/Ë/g;s/ï/Ï/g;s/ö/Ö/g
s/å/Å/g;s/æ/Æ/g;s/ø/Ø/g;s/ã/Ã/g;s/õ/Õ/g;s/ð/Ð/g;s/þ/Þ/g;s/ý/Ý/g'

mayus() {
  printf '%s\n' "$1" | sed "$MAYUS"
}

# The last part of a path ("E:\X\*.ARJ" -> "*.ARJ", "E:*.ARJ" -> "*.ARJ").
ultima() {
  u=${1##*[\\/]}
  case $u in ?:*) u=${u#??} ;; esac
  printf '%s\n' "$u"
}

# What comes before the last part ("E:\X\*.ARJ" -> "E:\X\", "*.ARJ" -> ""): the directory.
antes() {
  u=$(ultima "$1")
  printf '%s\n' "${1%"$u"}"
}

# A directory given as a target: the path without its last part when that is a wildcard
# ("C:\JUEGOS\*.*" -> "C:\JUEGOS\").
carpeta() {
  case $(ultima "$1") in *[*?]*) antes "$1" ;; *) printf '%s\n' "$1" ;; esac
}

# Whether a name (in capitals) matches a DOS wildcard (in capitals): a name without an
# extension has an empty one, so that "*.*" and "LEEME.*" take "LEEME".
coincide() {
  case $1 in *.*) n=$1 ;; *) n=$1. ;; esac
  case $n in $2 | $2.) return 0 ;; esac
  return 1
}

# The entry of host directory $1 that DOS would take for the name $2: the one spelt so, else
# the one that differs only in case, else $3 (default: $2 in capitals), the name to create.
nombre_en() {
  if [ -e "$1/$2" ]; then
    printf '%s\n' "$2"
    return
  fi
  buscado=$(mayus "$2")
  hallado=$(
    for e in "$1"/*; do [ -e "$e" ] && printf '%s\n' "${e##*/}"; done |
      sed "h;$MAYUS;G;s/\n/\//" |
      while IFS= read -r l; do
        case $l in "$buscado"/*) printf '%s\n' "${l#*/}" && break ;; esac
      done
  )
  printf '%s\n' "${hallado:-${3:-$buscado}}"
}

# A host path with the links of the part that exists resolved (the rest is to be made). The
# first name missing as a directory may still be a link, to a file or to nothing yet: then it
# is where that leads, and a link that leads nowhere that can be told fails.
fisica() {
  f=$1
  falta=
  while [ ! -d "${f:-/}" ]; do
    case $f in */*) ;; *) return 1 ;; esac
    falta=/${f##*/}$falta
    f=${f%/*}
  done
  f=$(cd "${f:-/}" && pwd -P) || return 1
  n=${falta#/}
  n=${n%%/*}
  if [ -n "$n" ] && [ -L "${f%/}/$n" ]; then
    f=$(readlink -f -- "${f%/}/$n") || return 1
    falta=${falta#/"$n"}
  fi
  printf '%s\n' "$f$falta"
}

# Whether host path $2 lies inside host directory $1 once the links of both are resolved.
dentro() {
  de=$(fisica "$1") && es=$(fisica "$2") || return 1
  case $es/ in "${de%/}"/*) return 0 ;; esac
  return 1
}

# The host path of a DOS path. A path without a drive, or a drive without "\" after it (on the
# current drive), starts from the current directory; "\" alone starts from the current
# drive's root; ".." stops at the root; a path that a link leads outside the drive's root is
# refused.
ruta_host() {
  pedida=$1
  p=$1
  letra_actual=
  resto_actual=
  case ${ZUMBEL_CWD:-} in
    ?:*)
      letra_actual=$(mayus "${ZUMBEL_CWD%"${ZUMBEL_CWD#?}"}")
      resto_actual=${ZUMBEL_CWD#??}
      ;;
  esac
  case $p in
    ?:*)
      letra=$(mayus "${p%"${p#?}"}")
      p=${p#??}
      case $p in
        [\\/]*) ;;
        *) [ "$letra" = "$letra_actual" ] && p=$resto_actual\\$p ;;
      esac
      ;;
    [\\/]*) letra=$letra_actual ;;
    *)
      letra=$letra_actual
      p=$resto_actual\\$p
      ;;
  esac
  if [ -z "$letra" ]; then
    raiz=.  # no DOS current directory given: ours is the only one known
  else
    # The letter is checked to be one letter before it names a variable.
    case $letra in
      [ABCDEFGHIJKLMNOPQRSTUVWXYZ]) ;;
      *)
        echo "Unidad no válida: $1" >&2
        return 1
        ;;
    esac
    eval "raiz=\${ZUMBEL_DRIVE_$letra:-}"
    if [ -z "$raiz" ]; then
      echo "Unidad $letra: no disponible" >&2
      return 1
    fi
  fi
  partes=
  viejo=$IFS
  set -f
  IFS='\/'
  for parte in $p; do
    case $parte in
      '' | .) ;;
      ..) partes=${partes%\\*} ;;
      *) partes=$partes\\$parte ;;
    esac
  done
  IFS='\'
  set -- $partes
  IFS=$viejo
  set +f
  dir=$raiz
  for parte in "$@"; do
    [ -n "$parte" ] && dir=$dir/$(nombre_en "$dir" "$parte")
  done
  if ! dentro "$raiz" "$dir"; then
    echo "Ruta no válida: $pedida" >&2
    return 1
  fi
  printf '%s\n' "$dir"
}

# The host files a DOS pattern names ("E:\JUEGOS\NAVAL\*.ARJ"), one a line: those of its
# directory whose names match its last part, without regard to case. A link is one of them
# only when it leads to a file inside the drive.
archivos() {
  carp=$(ruta_host "$(antes "$1")") || return 1
  masc=$(mayus "$(ultima "$1")")
  [ -d "$carp" ] || return 0
  for e in "$carp"/*; do
    [ -f "$e" ] || continue
    if [ -L "$e" ] && ! (ruta_host "$(antes "$1")${e##*/}" >/dev/null 2>&1); then continue; fi
    printf '%s\n' "${e##*/}"
  done |
    sed "h;$MAYUS;G;s/\n/\//" |
    while IFS= read -r l; do
      if coincide "${l%%/*}" "$masc"; then printf '%s\n' "$carp/${l#*/}"; fi
    done
}

