#include "core/save_store.h"

#include <cassert>

void SaveStore::Install(engine::KeyValueStore* plain, engine::KeyValueStore* secure) {
    plain_ = plain;
    secure_ = secure;
}

engine::KeyValueStore& SaveStore::Plain() {
    assert(plain_ && "SaveStore::Install must run before the first scene starts");
    return *plain_;
}

engine::KeyValueStore& SaveStore::Secure() { return secure_ ? *secure_ : Plain(); }

bool SaveStore::GetBool(std::string_view key, bool fallback) {
    if (!Plain().Has(key)) return fallback;
    return Plain().GetInt(key, 0) == 1;
}

void SaveStore::DeleteAll() {
    Plain().DeleteAll();
    if (secure_) secure_->DeleteAll();
}

bool SaveStore::Flush() {
    bool ok = Plain().Flush();
    if (secure_) ok = secure_->Flush() && ok;
    return ok;
}
