/* Pelorin: Japanese text-to-speech library, exported C interface.
 *
 * Every text is Shift-JIS (code page 932) and every length a count of its
 * bytes.  Every function returns a result code (0 = success) except
 * PLTermLib.  Setters take the value first and, for the Ex (one channel)
 * forms, the channel last; getters take the out-pointer first.
 *
 * Calling order: PLWorkBufSize or PLWorkBufSizeEx, allocate the reported
 * number of bytes, PLInitLib, parameters and requests, PLAbort on every
 * channel still running, PLTermLib, free the buffer.
 */
#ifndef PELORIN_H
#define PELORIN_H

/* On Windows the module-definition file exports the plain names; elsewhere
 * the library is built with hidden visibility and PL_API marks the exports. */
#if defined(_WIN32)
#define PL_API
#else
#define PL_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Result codes shared by every export. */
enum PLResult {
    PL_OK = 0,
    PL_ERR_ARGUMENT = 101,
    PL_ERR_NO_VOICE_HEADER = 102,
    PL_ERR_NO_SYSTEM_DIC = 103,
    PL_ERR_USER_DIC_UNREADABLE = 104,
    PL_ERR_NPM_DATA_UNREADABLE = 105,
    PL_ERR_NPM_LIST_UNREADABLE = 106,
    PL_ERR_TEXT_TOO_LONG = 107,
    PL_ERR_BUFFER_TOO_SMALL = 108,
    PL_ERR_WAVE_FILE = 109,
    PL_ERR_MEMORY = 110,
    PL_ERR_BAD_SYMBOLS = 111,
    PL_ERR_NO_VOICE_DURATION = 112,
    PL_ERR_NO_VOICE_PITCH = 113,
    PL_ERR_NO_VOICE_FEATURES = 114,
    PL_ERR_NO_VOICE_WAVEFORMS = 115,
    PL_ERR_NO_VOICE_JOIN_COSTS = 116,
    PL_ERR_NOT_SIZED = 201,
    PL_ERR_NOT_INITIALISED = 202,
    PL_ERR_NO_TEXT = 203,
    PL_ERR_TEXT_USED_UP = 204,
    PL_ERR_BUSY = 205,
    PL_ERR_DIC_INIT = 301,
    PL_ERR_VOICE_INIT = 302,
    PL_ERR_ANALYSIS = 303,
    PL_ERR_SYNTHESIS = 304,
    PL_ERR_SIGN_NOT_FOUND = 305,
    PL_ERR_SETTING_REJECTED = 306,
    PL_ERR_SOUND_DEVICE = 401,
    PL_ERR_USERDIC_NOT_OPEN = 501,
    PL_ERR_USERDIC_OPEN = 502,
    PL_ERR_USERDIC_SAVE = 503,
    PL_ERR_USERDIC_HEADWORD = 504,
    PL_ERR_USERDIC_READING = 505,
    PL_ERR_USERDIC_FULL = 507,
    PL_ERR_USERDIC_DUPLICATE = 508,
    PL_ERR_USERDIC_NOT_FOUND = 509,
    PL_ERR_USERDIC_KIND = 510,
    PL_ERR_USERDIC_ATTRIBUTES = 511,
    PL_ERR_OS_RESOURCE = 901,
    PL_ERR_SETTINGS_FILE = 1001
};

/* Attribute record of the user-dictionary Ex functions. */
typedef struct UserWordAttributes {
    int flag1;
    int flag2;
    int nounKind;
    int properNounKind;
    int adjectivalNounKind;
    int kuVerbKind;
    int ichidan;
} UserWordAttributes;

/* Sizing and life cycle.
 *
 * The sizing calls fix the data folder, the channel count and the text
 * capacity that PLInitLib carves the buffer by; while the library is
 * initialised they are refused with PL_ERR_BUSY (205) and change nothing.
 * A sizing call that fails leaves the last successful sizing in force.
 *
 * PLTermLib aborts every request still running, waits for it to end and
 * then releases the engine; the caller may free the buffer once it returns. */
PL_API int PLWorkBufSize(const char* dicPath, int channels, int textCapacity, int* size);
PL_API int PLWorkBufSizeEx(const char* settingsPath, int channels, int textCapacity, int* size);
PL_API int PLInitLib(void* workBuf);
PL_API void PLTermLib(void);
PL_API int PLVersion(char* out);
PL_API int PLUpdateUserDic(void);

/* Speaking requests */
PL_API int PLTextPreset(int ch, const char* text);
PL_API int PLTextPresetEx(int ch, const char* text, const char* label);
PL_API int PLSymPreset(int ch, const char* symbols);
PL_API int PLNpmTextPreset(int ch, int npmNo, const char* text);
PL_API int PLWaveOut(int ch, void* buf, int bufSize, int* wavSize, int* endFlag);
PL_API int PLTalk(int ch, const char* text, int async);
PL_API int PLTalkSym(int ch, const char* symbols, int async);
PL_API int PLNpmTalk(int ch, int npmNo, const char* text, int async);
PL_API int PLWaveFile(int ch, const char* text, const char* path, int async);
PL_API int PLWaveFileSym(int ch, const char* symbols, const char* path, int async);
PL_API int PLNpmWaveFile(int ch, int npmNo, const char* text, const char* path, int async);
PL_API int PLMakeSym(int ch, const char* text, char* out, int outSize);
PL_API int PLCheckSym(int ch, const char* symbols);

/* Request control */
PL_API int PLStatus(int ch, int* endFlag, int* endCode);
PL_API int PLAbort(int ch);
PL_API int PLPause(int ch);
PL_API int PLContinue(int ch);
PL_API int PLNext(int ch);

/* Parameters of every channel (setters) and of channel 0 (getters) */
PL_API int PLGetYomiType(int* value);
PL_API int PLSetYomiType(int value);
PL_API int PLGetKind(int* value);
PL_API int PLSetKind(int value);
PL_API int PLGetSpeed(int* value);
PL_API int PLSetSpeed(int value);
PL_API int PLGetPitch(int* value);
PL_API int PLSetPitch(int value);
PL_API int PLGetVolume(int* value);
PL_API int PLSetVolume(int value);
PL_API int PLGetFormat(int* value);
PL_API int PLSetFormat(int value);
PL_API int PLGetEmotion(int* value);
PL_API int PLSetEmotion(int value);
PL_API int PLGetEffect(int* value);
PL_API int PLSetEffect(int value);
PL_API int PLGetIntonation(int* value);
PL_API int PLSetIntonation(int value);
PL_API int PLGetUnvoice(int* value);
PL_API int PLSetUnvoice(int value);
PL_API int PLGetEndPause(int* value);
PL_API int PLSetEndPause(int value);
PL_API int PLGetReadTime(int* value);
PL_API int PLSetReadTime(int value);
PL_API int PLGetReadDate(int* value);
PL_API int PLSetReadDate(int value);
PL_API int PLGetReadTel(int* value);
PL_API int PLSetReadTel(int value);
PL_API int PLGetReadMDate(int* value);
PL_API int PLSetReadMDate(int value);
PL_API int PLGetReadDay(int* value);
PL_API int PLSetReadDay(int value);
PL_API int PLGetReadAlpha(int* value);
PL_API int PLSetReadAlpha(int value);
PL_API int PLGetReadNum(int* value);
PL_API int PLSetReadNum(int value);
PL_API int PLGetFilter(int* value);
PL_API int PLSetFilter(int value);
PL_API int PLGetNasal(int* value);
PL_API int PLSetNasal(int value);
PL_API int PLGetCommand(int* value);
PL_API int PLSetCommand(int value);
PL_API int PLGetFurigana(int* value);
PL_API int PLSetFurigana(int value);
PL_API int PLGetFurigana2(int* value);
PL_API int PLSetFurigana2(int value);
PL_API int PLGetReadSign(int sign, int* value);
PL_API int PLSetReadSign(int sign, int value);
PL_API int PLGetDelimiter(int index, int* value);
PL_API int PLSetDelimiter(int index, int value);

/* Parameters of one channel */
PL_API int PLGetYomiTypeEx(int* value, int ch);
PL_API int PLSetYomiTypeEx(int value, int ch);
PL_API int PLGetKindEx(int* value, int ch);
PL_API int PLSetKindEx(int value, int ch);
PL_API int PLGetSpeedEx(int* value, int ch);
PL_API int PLSetSpeedEx(int value, int ch);
PL_API int PLGetPitchEx(int* value, int ch);
PL_API int PLSetPitchEx(int value, int ch);
PL_API int PLGetVolumeEx(int* value, int ch);
PL_API int PLSetVolumeEx(int value, int ch);
PL_API int PLGetFormatEx(int* value, int ch);
PL_API int PLSetFormatEx(int value, int ch);
PL_API int PLGetEmotionEx(int* value, int ch);
PL_API int PLSetEmotionEx(int value, int ch);
PL_API int PLGetEffectEx(int* value, int ch);
PL_API int PLSetEffectEx(int value, int ch);
PL_API int PLGetIntonationEx(int* value, int ch);
PL_API int PLSetIntonationEx(int value, int ch);
PL_API int PLGetUnvoiceEx(int* value, int ch);
PL_API int PLSetUnvoiceEx(int value, int ch);
PL_API int PLGetEndPauseEx(int* value, int ch);
PL_API int PLSetEndPauseEx(int value, int ch);
PL_API int PLGetReadTimeEx(int* value, int ch);
PL_API int PLSetReadTimeEx(int value, int ch);
PL_API int PLGetReadDateEx(int* value, int ch);
PL_API int PLSetReadDateEx(int value, int ch);
PL_API int PLGetReadTelEx(int* value, int ch);
PL_API int PLSetReadTelEx(int value, int ch);
PL_API int PLGetReadMDateEx(int* value, int ch);
PL_API int PLSetReadMDateEx(int value, int ch);
PL_API int PLGetReadDayEx(int* value, int ch);
PL_API int PLSetReadDayEx(int value, int ch);
PL_API int PLGetReadAlphaEx(int* value, int ch);
PL_API int PLSetReadAlphaEx(int value, int ch);
PL_API int PLGetReadNumEx(int* value, int ch);
PL_API int PLSetReadNumEx(int value, int ch);
PL_API int PLGetFilterEx(int* value, int ch);
PL_API int PLSetFilterEx(int value, int ch);
PL_API int PLGetNasalEx(int* value, int ch);
PL_API int PLSetNasalEx(int value, int ch);
PL_API int PLGetCommandEx(int* value, int ch);
PL_API int PLSetCommandEx(int value, int ch);
PL_API int PLGetFuriganaEx(int* value, int ch);
PL_API int PLSetFuriganaEx(int value, int ch);
PL_API int PLGetFurigana2Ex(int* value, int ch);
PL_API int PLSetFurigana2Ex(int value, int ch);
PL_API int PLGetReadSignEx(int sign, int* value, int ch);
PL_API int PLSetReadSignEx(int sign, int value, int ch);
PL_API int PLGetDelimiterEx(int index, int* value, int ch);
PL_API int PLSetDelimiterEx(int index, int value, int ch);

/* Process-wide level tables */
PL_API int PLGetSpeedParam(int level, int* value);
PL_API int PLSetSpeedParam(int level, int value);
PL_API int PLGetEndPauseParam(int level, int* value);
PL_API int PLSetEndPauseParam(int level, int value);
PL_API int PLGetCmdPauseParam(int level, int* value);
PL_API int PLSetCmdPauseParam(int level, int value);
PL_API int PLGetEffectParam(int effect, int* delay, int* ratio);
PL_API int PLSetEffectParam(int effect, int delay, int ratio);

/* Logs */
PL_API int PLGetLogFile(char* traceDir, char* errDir, char* intextDir, int* traceLevel, int* errLevel, int* intextLevel,
                        int* switchHour);
PL_API int PLSetLogFile(const char* traceDir, const char* errDir, const char* intextDir, int traceLevel, int errLevel,
                        int intextLevel, int switchHour);

/* User dictionary */
PL_API int PLDicOpen(const char* folder);
PL_API int PLDicClose(int mode);
PL_API int PLDicRegWord(const char* headword, const char* reading, int wordFlag1, int wordFlag2);
PL_API int PLDicRegWordEx(const char* headword, const char* reading, int kind, const UserWordAttributes* attributes);
PL_API int PLDicDelWord(const char* headword);
PL_API int PLDicGetWord(const char* headword, char* reading, int* wordFlag1, int* wordFlag2);
PL_API int PLDicListWord(int index, char* headword, char* reading, int* wordFlag1, int* wordFlag2);
PL_API int PLDicListWordEx(int index, char* headword, char* reading, int* kind, UserWordAttributes* attributes);
PL_API int PLDicGetCount(int* count);

#ifdef __cplusplus
}
#endif

#endif
