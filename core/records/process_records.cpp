#include "core/records/process_records.h"

namespace kugidama {

ProcessRecords& Records() {
    static ProcessRecords records;
    return records;
}

}  // namespace kugidama
