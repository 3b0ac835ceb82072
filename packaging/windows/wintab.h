/* Qt's Windows platform plugin includes <wintab.h> and <pktdef.h>, the
 * tablet interface headers that Debian's qtbase source leaves out. The
 * toolchain build puts Wine's copies (LGPL, from Debian's libwine-dev) beside
 * this file, Wine's wintab.h renamed to wine-wintab.h. Outside Wine, its
 * Winelib macros and the API calling convention of the original header have
 * no definition: they are given here, for a UNICODE build. */
#ifndef VANTOREL_WINTAB_H
#define VANTOREL_WINTAB_H

#include <windows.h>

#ifndef WINELIB_NAME_AW
#  define WINELIB_NAME_AW(name) name##W
#endif
#ifndef DECL_WINELIB_TYPE_AW
#  define DECL_WINELIB_TYPE_AW(type) typedef WINELIB_NAME_AW(type) type;
#endif
#ifndef API
#  define API WINAPI
#endif

#include "wine-wintab.h"

#endif
