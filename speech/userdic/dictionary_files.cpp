#include "userdic/dictionary_files.h"

#include <vector>

#include "common/scramble.h"

namespace pelorin::userdic {
namespace {

struct PairNames {
    std::string source, image;
    std::string newSource, newImage;
    std::string oldSource, oldImage;

    explicit PairNames(const std::string& folder)
        : source(folder + kSourceFileName),
          image(folder + kImageFileName),
          newSource(source + kNewSuffix),
          newImage(image + kNewSuffix),
          oldSource(source + kOldSuffix),
          oldImage(image + kOldSuffix) {}
};

// The file's ".old" copy stands in for a missing file and goes when the
// file is there.
void SettleOldCopy(FileAccess& files, const std::string& path, const std::string& oldPath) {
    if (!files.Exists(oldPath)) return;
    if (files.Exists(path)) {
        files.Remove(oldPath);
    } else {
        files.Rename(oldPath, path);
    }
}

// The swap of a finished save, step by step, so that a failure can undo it.
class PairSwap {
public:
    PairSwap(FileAccess& files, const PairNames& names) : files_(files), names_(names) {}

    bool Run() {
        if (files_.Exists(names_.source) && !Move(names_.source, names_.oldSource, &sourceSetAside_)) return false;
        if (files_.Exists(names_.image) && !Move(names_.image, names_.oldImage, &imageSetAside_)) return false;
        if (!Move(names_.newSource, names_.source, &sourcePlaced_)) return false;
        if (!Move(names_.newImage, names_.image, &imagePlaced_)) return false;
        if (sourceSetAside_) files_.Remove(names_.oldSource);
        if (imageSetAside_) files_.Remove(names_.oldImage);
        return true;
    }

    // Takes the new files out and puts the old ones back.
    void Undo() {
        if (imagePlaced_) files_.Remove(names_.image);
        if (sourcePlaced_) files_.Remove(names_.source);
        if (imageSetAside_) files_.Rename(names_.oldImage, names_.image);
        if (sourceSetAside_) files_.Rename(names_.oldSource, names_.source);
    }

private:
    bool Move(const std::string& from, const std::string& to, bool* done) {
        *done = files_.Rename(from, to);
        return *done;
    }

    FileAccess& files_;
    const PairNames& names_;
    bool sourceSetAside_ = false, imageSetAside_ = false;
    bool sourcePlaced_ = false, imagePlaced_ = false;
};

// Removes the ".new" files of an unfinished save: the image first, so that
// an image without its source never stands alone (see RecoverInterruptedSave).
void RemoveNewFiles(FileAccess& files, const PairNames& names) {
    files.Remove(names.newImage);
    files.Remove(names.newSource);
}

}  // namespace

std::string FolderWithSeparator(std::string_view folder) {
    std::string path(folder);
    if (path.empty() || path.back() != kFolderSeparator) path += kFolderSeparator;
    return path;
}

void RecoverInterruptedSave(FileAccess& files, const std::string& folder) {
    const PairNames names(folder);
    // The new source already took its name but the new image did not: both
    // new files were complete, so the save is finished.
    if (!files.Exists(names.newSource) && files.Exists(names.newImage) && !files.Exists(names.image))
        files.Rename(names.newImage, names.image);
    SettleOldCopy(files, names.source, names.oldSource);
    SettleOldCopy(files, names.image, names.oldImage);
    if (files.Exists(names.newImage) || files.Exists(names.newSource)) RemoveNewFiles(files, names);
}

bool ReadSourceText(FileAccess& files, const std::string& folder, std::string* text) {
    RecoverInterruptedSave(files, folder);
    if (!files.ReadWhole(folder + kSourceFileName, text)) return false;
    ScrambleBytes(text->data(), text->size());
    return true;
}

SaveResult SaveDictionaryFiles(FileAccess& files, const std::string& folder, std::string_view sourceText,
                               const BuildTime& time) {
    RecoverInterruptedSave(files, folder);
    const PairNames names(folder);
    SaveResult result;
    auto fail = [&](SaveStep step) {
        RemoveNewFiles(files, names);
        result.failedAt = step;
        return result;
    };

    std::string scrambled(sourceText);
    ScrambleBytes(scrambled.data(), scrambled.size());
    if (!files.WriteWhole(names.newSource, scrambled.data(), scrambled.size())) return fail(SaveStep::kWriteSource);

    // The image is compiled from the source as it lies on disk.
    std::string written;
    if (!files.ReadWhole(names.newSource, &written) || written != scrambled) return fail(SaveStep::kReadBack);
    ScrambleBytes(written.data(), written.size());
    std::vector<std::uint8_t> image;
    result.compile = CompileImage(written, time, &image);
    if (!result.compile.ok()) return fail(SaveStep::kCompile);
    ScrambleBytes(image.data(), image.size());
    if (!files.WriteWhole(names.newImage, image.data(), image.size())) return fail(SaveStep::kWriteImage);

    PairSwap swap(files, names);
    if (!swap.Run()) {
        swap.Undo();
        return fail(SaveStep::kReplace);
    }
    return result;
}

}  // namespace pelorin::userdic
