// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The engine's one kind of failure that a user can act on, and its facts.
// The front ends word it; nothing here is a sentence.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

namespace romwire {

// The kinds of file that are read whole, each with its own size limit.
enum class FileKind { Image, WiringFile };

// Why a file could not be read or written.
struct FileReason {
    enum class Cause {
        System,            // the system refused the call: Error says why
        FileMissing,       // a load: no file of that name
        FolderMissing,     // a save: no folder to hold the file
        IsFolder,          // a load: the name is a folder's
        FolderInTheWay,    // a save: a folder has the name
        NotRegular,        // a device, a FIFO or another non-regular file
        TooLarge,          // Size bytes long, over the Limit for a Kind
        NoMemory,          // no memory for the file's bytes
        NoMemoryForTables, // no memory for the Size bytes of its bit tables
        MadeUpWhileRead,   // a file that the kernel makes up as it is read
        ChangedWhileRead,  // its length changed during the read
        Empty,             // an image of no bytes
    };
    Cause Why = Cause::System;
    std::error_code Error{}; // System: errno in the generic category, or the system's own code
    std::uintmax_t Size = 0;
    std::uintmax_t Limit = 0;
    FileKind Kind = FileKind::Image;

    friend bool operator==(const FileReason&, const FileReason&) = default;
};

// A byte that a wiring moves outside its image.
struct OutsideMove {
    std::uintmax_t Address = 0; // where the byte is
    std::uintmax_t Target = 0;  // where the wiring moves it, at or beyond ImageSize
    std::uintmax_t ImageSize = 0;

    friend bool operator==(const OutsideMove&, const OutsideMove&) = default;
};

// A failure that the user can act on: a file that cannot be read or written,
// a wiring that does not fit its image, a step asked for too early. It keeps
// its facts; what() is a short developer's text only.
class UserError : public std::runtime_error {
public:
    // The enumeration has its own name, so that Kind() can be the accessor.
    enum class Failure {
        NoImage,         // no image is loaded, or no output was built for it
        LoadFailed,      // a file could not be read whole
        SetupDoesNotFit, // the wiring moves bytes outside the image
        WriteFailed,     // the output file could not be written
    };
    // What a NoImage failure lacks.
    enum class Missing {
        Image,          // an image to build the bit tables of
        ImageForOutput, // an image to build or save an output of
        Output,         // an output built for the loaded image
    };

    static UserError NoImage(Missing missing)
    {
        UserError error(Failure::NoImage, "no image");
        error.missing_ = missing;
        return error;
    }
    static UserError LoadFailed(std::filesystem::path path, FileReason reason)
    {
        return UserError(Failure::LoadFailed, "load failed", std::move(path), reason);
    }
    static UserError WriteFailed(std::filesystem::path path, FileReason reason)
    {
        return UserError(Failure::WriteFailed, "write failed", std::move(path), reason);
    }
    static UserError DoesNotFit(OutsideMove move)
    {
        UserError error(Failure::SetupDoesNotFit, "setup does not fit");
        error.move_ = move;
        return error;
    }

    Failure Kind() const noexcept { return kind_; }
    // NoImage: what is missing.
    Missing Lacking() const noexcept { return missing_; }
    // LoadFailed and WriteFailed: the file and why; empty otherwise.
    const std::filesystem::path& Path() const noexcept { return path_; }
    const FileReason& Reason() const noexcept { return reason_; }
    // SetupDoesNotFit: the first byte found outside the image.
    const OutsideMove& Move() const noexcept { return move_; }

private:
    UserError(Failure kind, const char* developerText) : std::runtime_error(developerText), kind_(kind) {}
    UserError(Failure kind, const char* developerText, std::filesystem::path path, FileReason reason)
        : std::runtime_error(developerText), kind_(kind), path_(std::move(path)), reason_(reason)
    {
    }

    Failure kind_;
    Missing missing_ = Missing::Image;
    std::filesystem::path path_;
    FileReason reason_;
    OutsideMove move_;
};

} // namespace romwire
