# Shared by the CD's install tools (xcopy, ARJ, PKUNZIP) when zumbel runs them on a host
# machine: DOS paths such as E:\JUEGOS\NAVAL\*.arj become host paths through the drives zumbel
# passes in ZUMBEL_DRIVE_<letter>; names are matched without regard to case, as DOS does.

# The directory part of a path whose last part is a wildcard ("E:\X\*.*" -> "E:\X").
carpeta() {
  case ${1##*\\} in *[*?]*) printf '%s\n' "${1%\\*}";; *) printf '%s\n' "$1";; esac
}

# The wildcard part, in capitals, usable as a case pattern ("E:\X\*.arj" -> "*.ARJ").
mascara() {
  printf '%s\n' "${1##*\\}" | tr a-z A-Z
}

# The host path of a DOS path; a relative path is taken from the current directory.
ruta_host() {
  p=$1
  case $p in
    [A-Za-z]:*)
      letra=$(printf %s "$p" | cut -c1 | tr a-z A-Z)
      eval "dir=\${ZUMBEL_DRIVE_$letra:-}"
      [ -n "$dir" ] || { echo "Unidad $letra: no disponible" >&2; return 1; }
      p=${p#??} ;;
    *) dir=. ;;
  esac
  set -f
  viejo=$IFS
  IFS='\/'
  for parte in $p; do
    [ -z "$parte" ] || [ "$parte" = . ] || [ "$parte" = .. ] && continue
    nombre=$parte
    if [ ! -e "$dir/$parte" ]; then
      buscado=$(printf %s "$parte" | tr a-z A-Z)
      set +f
      for e in "$dir"/*; do
        [ "$(printf %s "${e##*/}" | tr a-z A-Z)" = "$buscado" ] && { nombre=${e##*/}; break; }
      done
      set -f
    fi
    dir=$dir/$nombre
  done
  IFS=$viejo
  set +f
  printf '%s\n' "$dir"
}
