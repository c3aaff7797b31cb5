// KanavoBraille.dll: the bridge through which a screen reader drives a braille
// display.
//
// The display is run by its maker's control library, PinCtrl.dll, installed
// with the maker's programs in the folder "NBS" under Program Files.  The
// bridge loads that library at run time from there (never from the current
// folder or the search path), checks that it offers all 38 operations, reads
// the host's list of displays from "Braille.ini" in the current folder and
// forwards every operation, so that the host never links against the vendor
// library and keeps running without it.
//
// The host allocates the object itself (8732 bytes in a 32-bit process, 8888
// in a 64-bit one) and calls the members in this order:
//
//     CWrapperBraille* braille = new CWrapperBraille;
//     if (braille->LoadPinCtrlDll() && braille->SetPinDisplayList()) {
//         braille->KN_PinCtrlInit(window, 0, ...);   // display 0 of the list
//         ...                                          // other operations
//         braille->KN_PinCtrlEnd();
//     }
//     braille->UnLoadPinCtrlDll();
//     delete braille;
//
// The members are exported twice: under the decorated names of the platform's
// usual C++ compiler (x86 __thiscall, x64 the Windows x64 convention) and
// under those of the GNU compiler that builds the DLL, so a host built with
// either compiler can include this header and link against the DLL.  Text is
// in the ANSI code page (Shift-JIS on a Japanese system).
#ifndef KANAVO_BRAILLE_H
#define KANAVO_BRAILLE_H

#ifdef KANAVO_BRAILLE_BUILDING
#define KANAVO_BRAILLE_API __declspec(dllexport)
#else
#define KANAVO_BRAILLE_API __declspec(dllimport)
#endif

// The handle types of <windows.h> (HWND and HMODULE with STRICT, its default),
// declared here so that this header stands alone.
struct HWND__;
struct HINSTANCE__;

class KANAVO_BRAILLE_API CWrapperBraille {
public:
    enum {
        kDisplayCount = 32,    // entries of the display table
        kOperationCount = 38,  // operations looked up in PinCtrl.dll
        kNameSize = 260,       // bytes of a display name, with its zero
    };

    // One display of the list: "Braille.ini" line "name,identifier,shown".
    struct DisplayEntry {
        char name[kNameSize];  // zero-terminated
        int identifier;        // the display type that PinCtrlInit receives
        int shown;             // nonzero for every entry in use
    };

    // A vendor operation as GetProcAddress finds it; each is called through
    // its own signature (__stdcall, a 32-bit signed result).
    typedef void(__stdcall* Operation)();

    // Sets the library handle to null and the display table and operations
    // to zero.
    CWrapperBraille();
    // Does nothing: it does not unload the library.
    ~CWrapperBraille();
    // Copies the whole object byte for byte, library handle included: the two
    // objects then share the loaded library and only one may unload it.
    CWrapperBraille& operator=(const CWrapperBraille& other);

    // Loads PinCtrl.dll from "<Program Files>\NBS\" (the shell's Program Files
    // folder first, then "Program Files" on the drive of the Windows folder)
    // after unloading any library loaded before, and looks up the 38
    // operations.  1 when all were found; else 0 with no library loaded.
    int LoadPinCtrlDll();
    // Unloads the library if one is loaded.  Always 1.
    int UnLoadPinCtrlDll();
    // Reads section "PinDisplay" of ".\Braille.ini": keys "0", "1", ... up to
    // the first missing one, each "name,identifier,shown".  Lines whose shown
    // value is 0 take no entry.  1 when the list was read (a missing file or
    // section gives an empty table); 0 on a line without two commas or on
    // any line after the 32nd kept entry, with the entries before it left in
    // the table.
    int SetPinDisplayList();

    // Path members: they write a zero-terminated path into buffer (size bytes)
    // and return 1, or return 0 when the folder cannot be found or the path
    // does not fit.
    //
    // "PinCtrl.dll" appended to the text already in buffer; when the marker
    // file ".\Kanavo.dat" exists, buffer is first set to the vendor folder
    // (from the Windows folder's drive when useWindowsFolder is nonzero).
    int GetBrailleDriverPath(char* buffer, int size, int useWindowsFolder);
    // The vendor's braille engine, "<Program Files>\NBS\WinPin.exe".
    int GetBrailleEnginePath(char* buffer, int size);
    // Its dictionary utility, "<Program Files>\NBS\DicMan.exe".
    int GetBrailleDicUtilPath(char* buffer, int size);
    // Its word-division utility, "<Program Files>\NBS\WKtoA.dll".
    int GetBrailleWakatiUtilPath(char* buffer, int size);

    // The forwarders: each calls the vendor function of the same name without
    // "KN_" and returns its result, or -1 when no library is loaded, when the
    // call raised an exception, or when an argument that the bridge itself
    // resolves is out of range.
    long KN_PinCtrlGetVersion();
    // Display displayIndex (0-31) of the list gives PinCtrlInit its
    // identifier; port 1, 2, ... is passed as 0, 1, ... (0 and below as 0);
    // baudIndex 0-9 chooses 9600, 14400, 19200, 38400, 56000, 57600, 115200,
    // 230400, 460800 or 921600 baud.
    long KN_PinCtrlInit(HWND__* window, long displayIndex, long param1, long param2, long port, long baudIndex);
    // 0 without calling anything when no library is loaded.
    long KN_PinCtrlEnd();
    long KN_PinCtrlEnumComPort(long* ports, long count);
    long KN_PinCtrlGetID();
    long KN_PinCtrlChgOwner(HWND__* window);
    long KN_PinCtrlWinPinAttach();
    long KN_PinCtrlWinPinDetach(int flag);
    long KN_PinCtrlWinPinLock(int lock);
    long KN_PinCtrlIsWinPin();
    long KN_PinCtrlGetWinPinVersion();
    long KN_PinCtrlGetWinPinInfo();
    long KN_PinCtrlWinPinPause(int pause);
    long KN_PinCtrlFlush();
    long KN_PinCtrlWrite(unsigned char* cells, long cellCount, unsigned char* attributes, long attributeCount,
                         long param5, long param6, long param7);
    long KN_PinCtrlGetPinSw();
    long KN_PinCtrlSetPinSw(long value);
    long KN_PinCtrlGetPinCurSw();
    long KN_PinCtrlSetPinCurSw(long value);
    long KN_PinCtrlGetPinStatus();
    long KN_PinCtrlSetPinStatus(long value);
    long KN_PinCtrlGetPinCharAttr();
    long KN_PinCtrlSetPinCharAttr(long value);
    long KN_PinCtrlGetPinCharDetail();
    long KN_PinCtrlSetPinCharDetail(long value);
    long KN_PinCtrlGetPinTenKanji();
    long KN_PinCtrlSetPinTenKanji(long value);
    long KN_PinCtrlGetPinEiji();
    long KN_PinCtrlSetPinEiji(long value);
    long KN_PinCtrlGetPinTabWidth();
    long KN_PinCtrlSetPinTabWidth(long value);
    long KN_PinCtrlGetPinTenyakuMode();
    long KN_PinCtrlSetPinTenyakuMode(long value);
    long KN_PinCtrlGetPinTenyakuMaxCol();
    long KN_PinCtrlSetPinTenyakuMaxCol(long value);
    long KN_PinCtrlPinKeySet(unsigned char key, long param2, long param3);
    long KN_PinCtrlTenyakuKeySet(int key);
    long KN_PinCtrlDicModify(unsigned long param1, long param2);

private:
    // Writes the vendor folder, "<Program Files>\NBS\", into buffer: Program
    // Files as the shell reports it, or, when useWindowsFolder is nonzero or
    // the shell gives none, "Program Files" on the drive of the Windows
    // folder.  1, or 0 (buffer all zero) when there is no Windows folder or
    // the path does not fit.
    int GetBrailleCompany(char* buffer, int size, int useWindowsFolder);
    // Parses one list line into entry slot: its name (the text before the
    // first comma, at most 259 bytes kept), identifier and shown value (the
    // decimal numbers after the first and second comma; no number reads 0).
    // 1 when the entry is shown; 0 when it is not (its name is cleared so the
    // next line reuses the slot); -1 without a comma (nothing written); -2
    // with one comma (the name stays written); -3 when slot is outside the
    // table (nothing written).
    int GetPinDisplayList(const char* line, int slot);
    // Nonzero when the marker file ".\Kanavo.dat" exists.
    int IsRegularFileExisting();

    // The layout is part of the interface (the host allocates the object):
    // these members in this order, with no gaps.
    DisplayEntry displays_[kDisplayCount];   // entries in use first
    Operation operations_[kOperationCount];  // in the order of the lookup
    HINSTANCE__* library_;                   // PinCtrl.dll while loaded
};

#endif
