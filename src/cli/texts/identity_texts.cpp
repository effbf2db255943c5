/*
 * Turns the reason an archive could not be used into the number of a message in the shared
 * identity table.
 */
#include "cli/texts/identity_texts.h"

namespace korvel::cli::inline texts {

IdentityText archiveMessage(disk::ArchiveFault fault) {
    using F = disk::ArchiveFault;
    switch (fault) {
        case F::Unreadable:
            return ID_ARCHIVE_UNREADABLE;
        case F::NoLibrary:
            return ID_ARCHIVE_NO_LIBRARY;
        case F::Encrypted:
            return ID_ARCHIVE_ENCRYPTED;
        case F::TooLarge:
            return ID_ARCHIVE_LARGE;
        case F::TooManyEntries:
            return ID_ARCHIVE_MANY;
        case F::NotFound:
            return ID_ARCHIVE_NOT_FOUND;
        case F::TooDeep:
            return ID_ARCHIVE_DEEP;
        case F::NoImage:
            return ID_ARCHIVE_NO_IMAGE;
        case F::SeveralImages:
            return ID_ARCHIVE_SEVERAL;
        // A fault without a case of its own is reported as a damaged archive. This default also
        // keeps the compiler quiet about a newly added fault, so give it a case by hand.
        default:
            return ID_ARCHIVE_DAMAGED;
    }
}

}  // namespace korvel::cli::inline texts
