// The object's life: construction, destruction, copy.
#include <new>

#include "braille_bridge/KanavoBraille.h"

CWrapperBraille::CWrapperBraille() : displays_(), operations_(), library_(nullptr) {}

CWrapperBraille::~CWrapperBraille() {}

CWrapperBraille& CWrapperBraille::operator=(const CWrapperBraille& other) = default;

// A host built with the platform's usual compiler takes the new object back
// from the constructor in the result register (eax, rax), where a constructor
// of the GNU compiler leaves nothing defined.  The export list binds the
// platform's decorated name of the constructor here: this in ecx (x86
// __thiscall) or rcx (x64), the object back in the result register.
#if defined(__i386__)
#define KANAVO_THISCALL __attribute__((thiscall))
#else
#define KANAVO_THISCALL
#endif
extern "C" KANAVO_THISCALL CWrapperBraille* KanavoBrailleConstructForHost(CWrapperBraille* self) {
    return ::new (static_cast<void*>(self)) CWrapperBraille;
}
