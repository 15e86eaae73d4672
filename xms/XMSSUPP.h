// The client of the XMS driver: one record per extended-memory block, with operations that
// leave their outcome in the record (lError, cError) instead of returning it.
#pragma once

#include <cstdint>

#pragma pack(push, 1)
// The move structure of XMS function 0Bh, handed to the driver as it lies in memory.
struct _XMSBlock {
  uint32_t Len;
  uint16_t SrcHandle;
  uint32_t SrcDesp;
  uint16_t DstHandle;
  uint32_t DstDesp;
};
using XMSBlock = _XMSBlock;

struct XmsSupp {
  _XMSBlock ThisXMSBlock;  // first: the record's address is the structure's address
  uint16_t lError;
  char cError[80];
  uint16_t Present;
  uint16_t Reserved;
  uint32_t XmsDir;
  char HiVerXms, LoVerXms;
  char HiVerCtr, LoVerCtr;
  uint16_t lHMA;
  uint16_t BigBlock;
  uint16_t TotXmsFree;
};
#pragma pack(pop)
static_assert(sizeof(_XMSBlock) == 16);

extern XmsSupp Xms_Image_Bank1, Xms_Image_Bank2, Xms_Image_Bank3, Xms_Image_Bank4, Xms_Image_Bank5;

void Init_Xms(XmsSupp* XmsBlock);
void InitXms(XmsSupp* XmsBlock);
void GetInfo(XmsSupp* XmsBlock);
void GetXmsDir(XmsSupp* XmsBlock);
void GetXmsVer(XmsSupp* XmsBlock);
void GetXmsFree(XmsSupp* XmsBlock);
void SetConPntr(void* Puntero, XmsSupp* XmsBlock);
void AllocXms(uint16_t KLen, XmsSupp* XmsBlock);
void FreeXms(XmsSupp* XmsBlock);
void Move2Xms(XmsSupp* XmsBlock);
void Move2Con(XmsSupp* XmsBlock);
void GetXmsErr(char error, XmsSupp* XmsBlock);

void XMSSUPP_init();
