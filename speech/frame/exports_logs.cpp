// Log configuration exports.  Both work whether or not the library is
// initialised: the log configuration lives outside the engine.
#include <cstring>

#include "frame/data_files.h"
#include "frame/export_call.h"
#include "frame/log.h"
#include "pelorin.h"

namespace pelorin {

namespace {

// Folders handed to PLSetLogFile are shorter than this, so that with the
// separator appended they always fit the configuration's fields.
constexpr std::size_t kMaxFolderArgument = 256;

bool ValidFolderArgument(const char* folder) {
    return folder != nullptr && folder[0] != '\0' && std::strlen(folder) < kMaxFolderArgument;
}

bool InRange(int value, int low, int high) { return value >= low && value <= high; }

void StoreFolder(const char* folder, char* dest) {
    std::size_t length = std::strlen(folder);
    std::memcpy(dest, folder, length);
    if (dest[length - 1] != kPathSeparator) dest[length++] = kPathSeparator;
    dest[length] = '\0';
}

}  // namespace

}  // namespace pelorin

using namespace pelorin;

extern "C" {

PL_API int PLGetLogFile(char* traceDir, char* errDir, char* intextDir, int* traceLevel, int* errLevel, int* intextLevel,
                        int* switchHour) {
    ExportCall call("PLGetLogFile", "in=0x%08x 0x%08x 0x%08x 0x%08x 0x%08x 0x%08x 0x%08x", PtrArg(traceDir),
                    PtrArg(errDir), PtrArg(intextDir), PtrArg(traceLevel), PtrArg(errLevel), PtrArg(intextLevel),
                    PtrArg(switchHour));
    if (!traceDir || !errDir || !intextDir || !traceLevel || !errLevel || !intextLevel || !switchHour) {
        return call.Return(PL_ERR_ARGUMENT);
    }
    const logs::LogConfiguration& config = logs::Config();
    // Each buffer holds kPathSize bytes by contract; the folders always fit.
    std::strcpy(traceDir, config.traceDir);
    std::strcpy(errDir, config.errDir);
    std::strcpy(intextDir, config.intextDir);
    *traceLevel = config.traceLevel;
    *errLevel = config.errLevel;
    *intextLevel = config.intextLevel;
    *switchHour = config.switchHour;
    return call.Return(PL_OK);
}

PL_API int PLSetLogFile(const char* traceDir, const char* errDir, const char* intextDir, int traceLevel, int errLevel,
                        int intextLevel, int switchHour) {
    ExportCall call("PLSetLogFile", "in=0x%08x 0x%08x 0x%08x %d %d %d %d", PtrArg(traceDir), PtrArg(errDir),
                    PtrArg(intextDir), traceLevel, errLevel, intextLevel, switchHour);
    if (!ValidFolderArgument(traceDir) || !ValidFolderArgument(errDir) || !ValidFolderArgument(intextDir) ||
        !InRange(traceLevel, 0, 1) || !InRange(errLevel, 0, 1) || !InRange(intextLevel, 0, 2) ||
        !InRange(switchHour, 0, 23)) {
        return call.Return(PL_ERR_ARGUMENT);
    }
    logs::CloseLogs();
    logs::LogConfiguration& config = logs::Config();
    StoreFolder(traceDir, config.traceDir);
    StoreFolder(errDir, config.errDir);
    StoreFolder(intextDir, config.intextDir);
    config.traceLevel = traceLevel;
    config.errLevel = errLevel;
    config.intextLevel = intextLevel;
    config.switchHour = switchHour;
    // Whether the files could be opened is not reported: the host reads the
    // folders back with PLGetLogFile and finds the files there or not.
    logs::OpenLogs();
    return call.Return(PL_OK);
}

}  // extern "C"
