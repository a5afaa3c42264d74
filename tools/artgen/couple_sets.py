GIRL_SIZE=(420,1000); GIRL_PIVOT=(210,500); GIRL_SHIFT=(-40,0); GIRL={}; BOY={}; BOY_SIZE=(420,1000); BOY_PIVOT=(210,500)
GIRL_ORDER=[]; BOY_ORDER=[]
def girl_base(d): pass
def boy_base(d): pass
