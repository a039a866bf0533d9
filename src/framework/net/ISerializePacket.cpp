/*
 * Does nothing by default, so a record overrides just the hooks and the forms it needs.
 */
#include "framework/net/ISerializePacket.h"

void ISerializePacket::New(void* /*param*/) {}
void ISerializePacket::Delete() {}
void ISerializePacket::Serialize(WfPacket& /*w*/) {}
void ISerializePacket::DeSerialize(WfPacket& /*r*/) {}
void ISerializePacket::Serialize(FileFormWriter& /*w*/) {}
void ISerializePacket::DeSerialize(FileFormReader& /*r*/) {}
