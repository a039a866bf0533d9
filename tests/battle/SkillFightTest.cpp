TEST(SkillFightTmp, Stats) {
    UnitsTest::BundledTables tables;
    EntityFactory::Install();
    UnitsTest::SkillFight fight(100, 7u);
    for (UnitsTest::Caster* unit : fight.units) unit->SetResource(nullptr);
    std::int32_t lastId = 0;
    for (int t = 0; t < 600; ++t) {
        fight.Tick();
        if (t % 50 == 0) {
            std::size_t buffs = 0;
            for (auto* u : fight.units) if (!u->IsDestroy()) buffs += u->GetBuffManager()->GetBuffs().size();
            const std::int32_t id = fight.battle.registry.AssignClientId();
            std::printf("t%d ids+%d effs %zu parked %zu buffs %zu\n", t, id - lastId, fight.battle.registry.GetEffObjects().size(), EffectObjPools::Bullets().CountParked(1) + EffectObjPools::Bullets().CountParked(6) + EffectObjPools::Bullets().CountParked(2)+ EffectObjPools::Bullets().CountParked(3)+ EffectObjPools::Bullets().CountParked(4)+ EffectObjPools::Bullets().CountParked(5), buffs);
            lastId = id;
        }
    }
}
