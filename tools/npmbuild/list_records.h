// The records of plnpm.lst for the template table: every pattern of a
// template, as written and ending with "。" (the segmenter keeps the
// sentence mark in the segment), with its slots' context strings and cut
// markers, all in Shift-JIS.
#ifndef PELORIN_NPMBUILD_LIST_RECORDS_H
#define PELORIN_NPMBUILD_LIST_RECORDS_H

#include <string>
#include <vector>

#include "npm_files.h"
#include "template_table.h"

namespace pelorin::npmbuild {

// False with a message when a pattern holds a character that is not
// double-byte Shift-JIS (the library matches converted text, which has no
// other) or a string has no Shift-JIS form.
bool ListRecords(const std::vector<TemplateSpec>& table, std::vector<ListRecord>* out, std::string* error);

}  // namespace pelorin::npmbuild

#endif
