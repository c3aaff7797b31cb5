// Resource identifiers of KanavoMC.exe, shared by the resource script and
// the code.
#ifndef KANAVO_MOUSE_READER_RESOURCE_H
#define KANAVO_MOUSE_READER_RESOURCE_H

#define IDD_KANAVOMC 129
#define IDC_DESCRIPTION 1004

#endif
