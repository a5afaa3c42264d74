def build(out): return {}
