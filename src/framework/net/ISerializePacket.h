#pragma once
/// Base of every message record: each record writes and reads its own fields in order, once in the wire form
/// (WfPacket, big-endian) and once in the little-endian file form. A file-form reader tests IsReadEnd before
/// each field and stops at the first one the stream no longer holds, so later fields keep their defaults.
#include "app/pool/PooledClassObject.h"
#include "framework/net/FileForm.h"

class WfPacket;

class ISerializePacket : public PooledClassObject {
public:
    void New(void* param) override;
    void Delete() override;

    virtual void Serialize(WfPacket& w);
    virtual void DeSerialize(WfPacket& r);
    virtual void Serialize(FileFormWriter& w);
    virtual void DeSerialize(FileFormReader& r);

    /// True when the reader has reached the end of its bytes.
    static bool IsReadEnd(const FileFormReader& r) { return r.IsReadEnd(); }
};
