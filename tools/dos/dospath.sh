# DOS paths for the install tools (XCOPY, ARJ, PKUNZIP) that zumbel runs on the host. A DOS path
# such as E:\JUEGOS\NAVAL\*.ARJ becomes a host path through the drives zumbel passes in
# ZUMBEL_DRIVE_<letter> and the DOS current directory in ZUMBEL_CWD (whose host directory is
# the tool's own). Names are found without regard to case, as DOS does; a name not there yet is
# spelt in capitals, as DOS would create it. The build pastes this file into each tool, so that
# each one is a single file.
#
# DOS knows no links, and a link a tool left on a drive is one that zumbel or a later install
# would write through, to anywhere on the host. So what the tools write lands only below their
# target: a DOS path whose existing part leads outside its drive's root, once its links are
# resolved, is refused as a bad drive is (a link that stays inside the drive is followed); an
# archive is unpacked into a private scratch directory of its own, where every link and every
# node that is neither a file nor a directory is removed with a line ("Se omite LNK: es un
# enlace") before its files are placed below the target; and a link met there on the way (a
# directory, or the file to be replaced) is itself replaced, never written through. Replaced
# rather than skipped: the program gets all its files, no link stays for a later write to
# follow, and what the link led to is left alone.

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
  # shellcheck disable=SC2254 # the pattern is a DOS wildcard, matched as a glob on purpose
  case $n in $2 | $2.) return 0 ;; esac
  return 1
}

# The entry of host directory $1 that DOS would take for the name $2: the one spelt so, else
# the one that differs only in case, else $3 (default: $2 in capitals), the name to create.
# A link counts as an entry even when it leads nowhere: writing to its name would write there.
nombre_en() {
  if [ -e "$1/$2" ] || [ -L "$1/$2" ]; then
    printf '%s\n' "$2"
    return
  fi
  buscado=$(mayus "$2")
  hallado=$(
    for e in "$1"/*; do
      if [ -e "$e" ] || [ -L "$e" ]; then printf '%s\n' "${e##*/}"; fi
    done |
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
# refused. With "escribir" as $2 the path is a target: a drive zumbel keeps read-only
# (ZUMBEL_READ_ONLY: the CD, Z:) is refused, as DOS refuses to write on a CD.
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
    if [ "${2:-}" = escribir ]; then
      case ${ZUMBEL_READ_ONLY:-} in
        *"$letra"*)
          echo "Unidad $letra: protegida contra escritura" >&2
          return 1
          ;;
      esac
    fi
  fi
  partes=
  viejo=$IFS
  set -f
  # shellcheck disable=SC2141 # DOS paths split at either separator, the backslash included
  IFS='\/'
  for parte in $p; do
    case $parte in
      '' | .) ;;
      ..) partes=${partes%\\*} ;;
      *) partes=$partes\\$parte ;;
    esac
  done
  # shellcheck disable=SC2141 # the parts were joined with backslashes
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

# What the unpacking tools (ARJ, PKUNZIP) share: the archives DOS pattern $1 names and the
# target $2 (the current directory when empty), made; then the command "$4..." run once for each
# archive, its host path after the command's own words. No archive: "No se encuentra PATTERN"
# and exit $3; a bad drive, or a path that leads outside it: exit 2.
cada_archivo() {
  lista=$(archivos "$1") || exit 2
  dst=$(ruta_host "${2:-.}" escribir) || exit 2
  [ -n "$lista" ] || {
    echo "No se encuentra $1"
    exit "$3"
  }
  mkdir -p "$dst" || exit 2
  shift 3
  # The list comes on descriptor 3, so that the command keeps the console's input.
  while IFS= read -r uno <&3; do
    "$@" "$uno"
  done 3<<FIN
$lista
FIN
}

# The directory below host directory $1 that relative path $2 ("JUEGOS/DATOS") names, each name
# found there without regard to case and made, spelt as given, when missing. A link on the way
# is replaced by a directory, never followed: what it leads to is left alone.
carpeta_en() {
  d=$1
  quedan=$2/
  while [ -n "$quedan" ]; do
    nom=${quedan%%/*}
    quedan=${quedan#*/}
    case $nom in
      '' | .) continue ;;
      ..) return 1 ;;
    esac
    d=$d/$(nombre_en "$d" "$nom" "$nom")
    if [ -L "$d" ]; then rm -f "$d" || return 1; fi
    [ -d "$d" ] || mkdir "$d" || return 1
  done
  printf '%s\n' "$d"
}

# Makes room for a new file at host path $1: what is there, a file or a link, goes, so that the
# new file takes its place and nothing is written through it (a link, or a file linked
# elsewhere). A directory there fails.
libre() {
  if [ -d "$1" ] && [ ! -L "$1" ]; then return 1; fi
  if [ -e "$1" ] || [ -L "$1" ]; then rm -f "$1"; fi
}

# A relative host path as DOS writes it ("DIR/LNK" -> "DIR\LNK").
en_dos() {
  printf '%s\n' "$1" | tr / "\\\\"
}

# The scratch directory of the archive being unpacked, and what its unpacker said and returned.
zona=
salida=
estado=0

quita_zona() {
  if [ -n "$zona" ]; then rm -rf "$zona"; fi
  zona=
}

# For a tool that unpacks: its scratch directory goes on every way out, signals included.
con_zonas() {
  trap quita_zona EXIT
  trap 'exit 129' HUP
  trap 'exit 130' INT
  trap 'exit 143' TERM
}

# Runs the unpacking command "$@" with a new scratch directory as its last argument ("DIR/", as
# arj wants a target written): one for each archive, since a link one archive made there would
# be followed by the next. Fails when no scratch directory can be made.
en_zona() {
  zona=$(mktemp -d) || return 1
  # shellcheck disable=SC2034 # read by the tool that unpacks
  salida=$("$@" "$zona/" 2>&1)
  # shellcheck disable=SC2034
  estado=$?
}

# Removes from scratch directory $1, each with a line, what must not reach a DOS drive: links,
# nodes that are neither files nor directories, and names holding a line end (DOS holds none,
# and the lists below are read a name a line).
limpia() {
  # shellcheck disable=SC2016 # the inner script expands its own variables
  find "$1" -mindepth 1 \( -name '*
*' -o ! -type f ! -type d \) -prune -exec sh -c '
    z=$1
    shift
    for e; do
      n=$(printf %s "${e#"$z"/}" | tr "/\n" "\\\\?")
      if [ -L "$e" ]; then
        echo "Se omite $n: es un enlace"
      elif [ -f "$e" ] || [ -d "$e" ]; then
        echo "Se omite $n: nombre no válido"
      else
        echo "Se omite $n: no es un archivo"
      fi
      rm -rf "$e"
    done' sh "$1" {} +
}

# Places the files and directories of scratch directory $1 below host directory $2, each name
# found there without regard to case as nombre_en finds it (the name spelt so, else the first
# that differs only in case), else spelt as in the archive. A directory's files are matched to
# the names there in one pass: nombre_en for each file would list the directory each time, and
# took 47 s for 1500 files. Files are moved, so that each is a new one in its place (see libre).
coloca() {
  (cd "$1" && find . -type d) | while IFS= read -r rel; do
    carp=$(carpeta_en "$2" "$rel") || {
      echo "No se puede escribir $(en_dos "${rel#./}")"
      exit 1
    }
    # "NAME IN CAPITALS/D/name" for what is there, "NAME IN CAPITALS/A/name" for what comes;
    # out, "name/name to take" for each file that comes.
    {
      find "$carp" -mindepth 1 -maxdepth 1 | LC_ALL=C sort | sed 's,.*/,D/,'
      find "$1/$rel" -mindepth 1 -maxdepth 1 -type f | sed 's,.*/,A/,'
    } | sed "h;s,^./,,;$MAYUS;G;s/\n/\//" | awk -F/ '
      $2 == "D" {
        hay[$3] = 1
        if ($3 !~ /^[.]/ && !($1 in m)) m[$1] = $3
        next
      }
      {
        d = ($3 in hay) ? $3 : (($1 in m) ? m[$1] : $3)
        if (!($1 in m)) m[$1] = d
        hay[d] = 1
        print $3 "/" d
      }' | while IFS=/ read -r de a; do
      libre "$carp/$a" && mv -f "$1/$rel/$de" "$carp/$a" || {
        de=${rel#.}/$de
        echo "No se puede escribir $(en_dos "${de#/}")"
        exit 1
      }
    done || exit 1
  done
}

# Brings what the unpacker left in the scratch directory below host directory $1, then removes
# the scratch directory. Its modes are opened first, so that whatever modes the archive gave,
# its files can be moved out and it can be removed.
trae() {
  chmod -R u+rwX "$zona"
  limpia "$zona"
  coloca "$zona" "$1"
  puesto=$?
  quita_zona
  return $puesto
}
