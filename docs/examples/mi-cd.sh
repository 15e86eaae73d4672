#!/usr/bin/env bash
# The worked example of docs/making-a-cd.md: a CD of one's own, from an empty directory.
#   docs/examples/mi-cd.sh OUT [DEMO_CD]
# OUT: the CD's directory (made; must not exist yet). DEMO_CD: a CD whose icon sheet is borrowed
# (default: the installed or built demo CD). Needs zumbel-cd on PATH (or $ZUMBEL_CD),
# ImageMagick's convert and sox.
set -euo pipefail
out=$1
demo=${2:-}
zcd=${ZUMBEL_CD:-zumbel-cd}
if [ -z "$demo" ]; then
  for d in /usr/local/share/zumbel/demo-cd /usr/share/zumbel/demo-cd build/demo-cd; do
    if [ -f "$d/ZUMBEL2.IMG" ]; then demo=$d; break; fi
  done
fi
[ -e "$out" ] && { echo "mi-cd.sh: $out exists already" >&2; exit 2; }
src=$(mktemp -d)
trap 'rm -rf "$src"' EXIT
mkdir -p "$out/DATOS" "$out/imagenes" "$out/JUEGOS/DADOS"

# 1. The program: any file the host can run (here a shell script), in its own directory.
cat > "$out/JUEGOS/DADOS/DADOS" <<'PROG'
#!/bin/sh
echo "Tirada: $(( $(od -An -N1 -tu1 /dev/urandom) % 6 + 1 ))"
PROG
chmod +x "$out/JUEGOS/DADOS/DADOS"

# 2. The catalog: the DOS list's category 1 (Juegos) is DATOS/CD_D01.dat.
cat > "$src/CD_D01.json" <<'JSON'
{
  "Cabecera": {"Nombre_del_Programa": "MI CD - Juegos", "Comentario_Inicial": "Mi primer CD",
               "VerHi": 1, "VerLow": 0, "Reservado": 0},
  "Programas": [
    {
      "Nombre": "Dados",
      "Typo": {"T_Dibujo": true, "DOS_WINDOWS": false, "Install": true, "Ejecutable": true,
               "Tipo_de_Programa": 1},
      "Comentario": ["Tira un dado de seis caras.", "", "Se instala copiando su directorio."],
      "N_Img": "DADOS",
      "Dir_P": "E:\\JUEGOS\\DADOS",
      "Alt_Install": {"Usar_VGA_COPY": false, "Usar_ARJ": false, "Usar_ZIP": false,
                      "Usar_LHA": false, "Usar_XCopy": true, "Usar_Install_P": false,
                      "Manual_Automatico": false},
      "N_Install": "",
      "N_Exe": "DADOS"
    }
  ]
}
JSON
"$zcd" catalog build "$src/CD_D01.json" -o "$out/DATOS/CD_D01.dat"

# 3. The backgrounds zumbel00.PCX ... zumbel09.PCX (the program picks one of 0-8 at random, or
#    the one -0 ... -9 names): 640 x 480, kept off the interface's colours 240-255.
for n in 0 1 2 3 4 5 6 7 8 9; do
  convert -size 640x480 "gradient:#10306$n-#000010" "$src/fondo$n.png"
  "$zcd" pcx "$src/fondo$n.png" -o "$out/zumbel0$n.PCX" --max-index 239 --zero-black
done

# 4. The program's picture (N_Img "DADOS" with T_Dibujo set): imagenes/DADOS.pcx, 640 x 480
#    in 16 colours (or 256).
convert -size 640x480 xc:navy -fill white -draw "roundrectangle 220,140 420,340 30,30" \
  -fill black -draw "circle 320,240 345,240" "$src/dados.png"
"$zcd" pcx "$src/dados.png" -o "$out/imagenes/DADOS.pcx" --colors 16

# 5. The icon sheet, borrowed from the demo CD and put back together (edit the PNGs to make it
#    yours).
"$zcd" icons --extract "$demo/ZUMBEL2.IMG" "$src/iconos"
"$zcd" icons "$src/iconos" -o "$out/ZUMBEL2.IMG"

# 6. The sound bank: 19 effects, 8-bit unsigned mono WAV, in this order.
effects=(INICIO FUERA TECLA NAVEGA LISTADOS LISTAWIN ABRIR INSTALA OPCIONES EJECUTA VERIMAG
         ACTIVA DESACTIV IMPRIME ACEPTA CANCELA SALVA RESERVA ADIOS)
wavs=()
i=0
for e in "${effects[@]}"; do
  sox -n -r 11025 -b 8 -e unsigned-integer -c 1 "$src/$e.WAV" synth 0.12 sine $((400 + 40 * i)) vol 0.5
  wavs+=("$src/$e.WAV")
  i=$((i + 1))
done
"$zcd" sndbank "${wavs[@]}" -o "$out/ZUMBEL.SND"

# 7. The install tools the CD carries (the install methods look here after drive Z:).
if [ -d "$demo/zumbel/compress" ]; then
  mkdir -p "$out/zumbel"
  cp -r "$demo/zumbel/compress" "$out/zumbel/"
fi
echo "mi-cd.sh: the CD is in $out: zumbel --cd $out"
