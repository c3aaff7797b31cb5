// The engine's Npm templates: plnpm.dat and plnpm.lst loaded with the voice
// of each speaker kind, and the offer of a segment to them that the segment
// step makes before text analysis.  Static state guarded by the engine lock.
#ifndef PELORIN_FRAME_NPM_STORE_H
#define PELORIN_FRAME_NPM_STORE_H

namespace pelorin {

// Reads plnpm.dat into its region (PL_ERR_NPM_DATA_UNREADABLE when it
// cannot be read), halves its pitches for the male speaker kinds 1 and 3
// and hands it to the synthesis engine (PL_ERR_VOICE_INIT when refused);
// then reads plnpm.lst (PL_ERR_NPM_LIST_UNREADABLE) and takes its template
// numbers.  An empty region skips its file.  A list whose header is refused
// leaves the store unusable and the numbers as they were.
int LoadNpmFiles(int kind);

// Forgets the list and the numbers (the library is stopped).
void ResetNpmStore();

// Offers segment text to the templates: the template number `npmNo` when
// it is not 0, then, with `everySegment`, every number of the list (first a
// template without slots that matches, then any that matches).  True with
// the template id and the symbol text of its slots (in `symbols`, `capacity`
// bytes) when a template takes the segment.
bool OfferToNpm(int npmNo, bool everySegment, const char* segment, int length, char* symbols, int capacity, int* id);

}  // namespace pelorin

#endif
