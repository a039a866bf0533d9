/*
 * Default hooks for pooled types: New marks the object as pool-made, while DestroyClass and Delete
 * do nothing until overridden.
 */
#include "app/pool/PooledClassObject.h"

void PooledClassObject::New(void* /*param*/) {
    m_bPoolNew = true;
}

void PooledClassObject::DestroyClass() {}

void PooledClassObject::Delete() {}
