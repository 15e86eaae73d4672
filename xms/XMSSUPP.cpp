// The XMS client's operations: InitXms finds the driver, AllocXms and FreeXms take and give
// back a block, Move2Xms and Move2Con move data into and out of it, GetXmsErr names the error.
#include "xms/XMSSUPP.h"

#include <cstdio>
#include <cstring>

#include "platform/bios/dos.h"
#include "platform/dos/cp850.h"
#include "platform/dos/dosio.h"

// Keeps five independent extended-memory blocks, each driven through its own record. InitXms fills
// the record with the driver's entry point, version and free memory, AllocXms prepares its move
// structure for a whole-block copy, and SetConPntr supplies the conventional-memory side. At rest
// that structure always describes the direction into extended memory; Move2Con turns it round only
// for the length of its call. Present and Reserved gate the driver calls, and failures end in
// GetXmsErr, which leaves a flag and a text in the record.
XmsSupp Xms_Image_Bank1, Xms_Image_Bank2, Xms_Image_Bank3, Xms_Image_Bank4, Xms_Image_Bank5;

// Zeroed records have Present and Reserved at 0, so allocating, moving and freeing are refused
// until InitXms and AllocXms have succeeded.
void XMSSUPP_init() {
  for (XmsSupp* b :
       {&Xms_Image_Bank1, &Xms_Image_Bank2, &Xms_Image_Bank3, &Xms_Image_Bank4, &Xms_Image_Bank5})
    std::memset(b, 0, sizeof *b);
}

// Calls the driver's entry point with the function in AH.
static void Llama_XMS(XmsSupp* XmsBlock, REGS& r, SREGS& s) { farcall(XmsBlock->XmsDir, &r, &s); }

// Besides the zeroing at start-up, this is the only place that lowers lError. The other operations
// only raise it, so after several calls it tells whether any of them failed, not whether the last
// one did.
void Init_Xms(XmsSupp* XmsBlock) {
  XmsBlock->lError = 0;
  InitXms(XmsBlock);
}

void InitXms(XmsSupp* XmsBlock) {
  REGS r{};
  r.x.ax = 0x4300;  // INT 2Fh AX=4300h: is an XMS driver installed?
  int86(0x2F, &r, &r);
  // The multiplex interrupt answers AL=80h when a driver is there.
  if (r.h.al == 0x80) {
    XmsBlock->Present = 1;
    // The entry point must come first: the version and free-memory queries are far calls through
    // XmsDir.
    GetXmsDir(XmsBlock);
    GetXmsVer(XmsBlock);
    GetXmsFree(XmsBlock);
  } else {
    XmsBlock->Present = 0;
    GetXmsErr(-1, XmsBlock);
  }
}

void GetXmsDir(XmsSupp* XmsBlock) {
  if (!XmsBlock->Present) return GetXmsErr(-1, XmsBlock);
  REGS r{};
  SREGS s{};
  r.x.ax = 0x4310;  // INT 2Fh AX=4310h: the driver's entry point in ES:BX
  int86x(0x2F, &r, &r, &s);
  XmsBlock->XmsDir = make_farptr(s.es, r.x.bx);
}

void GetXmsVer(XmsSupp* XmsBlock) {
  if (!XmsBlock->Present) return GetXmsErr(-1, XmsBlock);
  REGS r{};
  SREGS s{};
  r.h.ah = 0x00;  // XMS function 00h: version
  Llama_XMS(XmsBlock, r, s);
  XmsBlock->HiVerXms = static_cast<char>(r.h.ah);
  XmsBlock->LoVerXms = static_cast<char>(r.h.al);
  XmsBlock->HiVerCtr = static_cast<char>(r.h.bh);
  XmsBlock->LoVerCtr = static_cast<char>(r.h.bl);
  XmsBlock->lHMA = r.x.dx;
}

// The two sizes are in KB and are a snapshot: AllocXms and FreeXms do not refresh them, so call
// this again for current figures.
void GetXmsFree(XmsSupp* XmsBlock) {
  if (!XmsBlock->Present) return GetXmsErr(-1, XmsBlock);
  REGS r{};
  SREGS s{};
  r.h.ah = 0x08;  // XMS function 08h: free memory
  Llama_XMS(XmsBlock, r, s);
  XmsBlock->BigBlock = r.x.ax;
  XmsBlock->TotXmsFree = r.x.dx;
}

// With a source handle of 0 the driver reads this field as a segment:offset address, not as an
// offset into a block. The buffer must hold Len bytes, since a move always transfers the whole
// block. AllocXms leaves the field alone, so the two may be called in either order.
void SetConPntr(void* Puntero, XmsSupp* XmsBlock) {
  XmsBlock->ThisXMSBlock.SrcDesp = far_address(Puntero);
}

void AllocXms(uint16_t KLen, XmsSupp* XmsBlock) {
  if (!XmsBlock->Present) return GetXmsErr(-1, XmsBlock);
  REGS r{};
  SREGS s{};
  r.h.ah = 0x09;  // XMS function 09h: allocate DX KB
  r.x.dx = KLen;
  Llama_XMS(XmsBlock, r, s);
  // The driver allocates in KB but moves in bytes: 64 KB gives 65536, which is why the product is
  // widened to 32 bits first. A multiple of 1024 also meets the driver's demand for an even
  // length.
  XmsBlock->ThisXMSBlock.Len = static_cast<uint32_t>(KLen) * 1024u;
  XmsBlock->ThisXMSBlock.DstHandle = r.x.dx;
  XmsBlock->ThisXMSBlock.SrcHandle = 0;
  XmsBlock->ThisXMSBlock.DstDesp = 0;
  // AX=1 is success; otherwise BL holds the error code. The handle stored above means nothing
  // after a failure, and Reserved at 0 keeps it from being used.
  if (r.x.ax != 1) {
    GetXmsErr(static_cast<char>(r.h.bl), XmsBlock);
    XmsBlock->Reserved = 0;
  } else {
    XmsBlock->Reserved = 1;
  }
}

void FreeXms(XmsSupp* XmsBlock) {
  if (!XmsBlock->Present) return GetXmsErr(-1, XmsBlock);
  if (!XmsBlock->Reserved) return GetXmsErr(-2, XmsBlock);
  REGS r{};
  SREGS s{};
  r.h.ah = 0x0A;  // XMS function 0Ah: free the block in DX
  r.x.dx = XmsBlock->ThisXMSBlock.DstHandle;
  Llama_XMS(XmsBlock, r, s);
  if (r.x.ax != 1) GetXmsErr(static_cast<char>(r.h.bl), XmsBlock);
}

// XMS function 0Bh with DS:SI at the record, whose first member is the move structure.
static void Mueve(XmsSupp* XmsBlock) {
  REGS r{};
  SREGS s{};
  farptr_t estructura = far_address(XmsBlock);
  r.h.ah = 0x0B;
  // A far address carries the segment in its high word and the offset in its low word: 12340010h
  // gives DS=1234h, SI=0010h.
  s.ds = static_cast<uint16_t>(estructura >> 16);
  r.x.si = static_cast<uint16_t>(estructura & 0xFFFF);
  Llama_XMS(XmsBlock, r, s);
  if (r.x.ax != 1) GetXmsErr(static_cast<char>(r.h.bl), XmsBlock);
}

void Move2Xms(XmsSupp* XmsBlock) {
  if (!XmsBlock->Present) return GetXmsErr(-1, XmsBlock);
  if (!XmsBlock->Reserved) return GetXmsErr(-2, XmsBlock);
  Mueve(XmsBlock);
}

// Source and destination change places (the fields are packed: no references to them).
static void Intercambia(_XMSBlock& m) {
  // Len stays as it is, being the same in both directions. Handle and offset must change places
  // together, because the handle decides how its offset is read.
  uint16_t h = m.SrcHandle;
  m.SrcHandle = m.DstHandle;
  m.DstHandle = h;
  uint32_t d = m.SrcDesp;
  m.SrcDesp = m.DstDesp;
  m.DstDesp = d;
}

void Move2Con(XmsSupp* XmsBlock) {
  if (!XmsBlock->Present) return GetXmsErr(-1, XmsBlock);
  if (!XmsBlock->Reserved) return GetXmsErr(-2, XmsBlock);
  Intercambia(XmsBlock->ThisXMSBlock);
  Mueve(XmsBlock);
  // Swapped back even when the move failed, so a later Move2Xms or FreeXms still finds the block's
  // handle in DstHandle.
  Intercambia(XmsBlock->ThisXMSBlock);
}

void GetXmsErr(char error, XmsSupp* XmsBlock) {
  XmsBlock->lError = 1;
  const char* texto = nullptr;
  // The codes are 80h and above, negative in a signed char, and would miss their labels without
  // the cast. The module's own -1 and -2 become FFh and FEh this way.
  switch (static_cast<unsigned char>(error)) {
    case 0x80: texto = "Función no implemetada."_cp; break;
    case 0x81: texto = "VDISK Detectado."_cp; break;
    case 0x82: texto = "Error en línea A20."_cp; break;
    case 0x8E: texto = "Error general de controlador."_cp; break;
    case 0x8F: texto = "Error irrecuperable."_cp; break;
    case 0x90: texto = "HMA no existe ."_cp; break;
    case 0x91: texto = "HMA en uso."_cp; break;
    case 0x92: texto = "DX menor al parámetro /HMAMIN."_cp; break;
    case 0x93: texto = "HMA no asignado."_cp; break;
    case 0x94: texto = "Línea A20 activa."_cp; break;
    case 0xA0: texto = "No hay suficente memoria libre."_cp; break;
    case 0xA1: texto = "Handles XMS agotados."_cp; break;
    case 0xA2: texto = "Handle no válido."_cp; break;
    case 0xA3: texto = "Handle fuente no válido."_cp; break;
    case 0xA4: texto = "Offset fuente no válido."_cp; break;
    case 0xA5: texto = "Handle destino no válido."_cp; break;
    case 0xA6: texto = "Offset destino no válido."_cp; break;
    case 0xA7: texto = "Tamaño para MOVE no válido ."_cp; break;
    case 0xA8: texto = "Se ha producido Solapamiento en la función MOVE."_cp; break;
    case 0xA9: texto = "Se detecto error de paridad."_cp; break;
    case 0xAA: texto = "No se bloqueo el EMB ."_cp; break;
    case 0xAB: texto = "EMB ya bloqueado."_cp; break;
    case 0xAC: texto = "Bloqueo por desbordamiento del contador."_cp; break;
    case 0xAD: texto = "No se bloqueo el EMB."_cp; break;
    case 0xFE: texto = "No se Reservo Memoria XMS."_cp; break;
    case 0xFF: texto = "Controlador XMS ausente."_cp; break;
    default: break;
  }
  if (texto) {
    std::snprintf(XmsBlock->cError, sizeof XmsBlock->cError, "%s", texto);
  } else {
    // A code without a text is written in hexadecimal and decimal: 10h gives "OK. 10 16". lError
    // is 1 in this case too.
    unsigned codigo = static_cast<unsigned char>(error);
    std::snprintf(XmsBlock->cError, sizeof XmsBlock->cError, "OK. %X %u", codigo, codigo);
  }
}

void GetInfo(XmsSupp* XmsBlock) {
  // Going through unsigned char stops sign extension: a byte of 80h prints as 80, not as ffffff80.
  auto u = [](char c) { return static_cast<unsigned>(static_cast<unsigned char>(c)); };
  dos::printf("┌─────────────────────────────────────────────────────────┐\n"_cp);
  dos::printf("│                                                         │\n"_cp);
  // The version bytes are BCD, so hexadecimal output shows the right digits: 03h and 00h print as
  // 3.00.
  dos::printf("│   Ver. XMS. \t\t%x.%02x.\t\t\t\t  │\n"_cp, u(XmsBlock->HiVerXms),
              u(XmsBlock->LoVerXms));
  dos::printf("│   Rev. XMS. \t     \t%x.%02x.\t\t\t\t  │\n"_cp, u(XmsBlock->HiVerCtr),
              u(XmsBlock->LoVerCtr));
  if (XmsBlock->lHMA != 0)
    dos::printf("│   HMA \t\tPresente.\t\t\t  │\n"_cp);
  else
    dos::printf("│   HMA \t       \tAusente.\t\t\t  │\n"_cp);
  dos::printf("│   Memoria Libre      \t%4u Ks.\t\t\t  │\n"_cp,
              static_cast<unsigned>(XmsBlock->TotXmsFree));
  dos::printf("│   Tamaño Max. Bloque \t%4u Ks.\t\t\t  │\n"_cp,
              static_cast<unsigned>(XmsBlock->BigBlock));
  dos::printf("└─────────────────────────────────────────────────────────┘\n\n\n"_cp);
}
