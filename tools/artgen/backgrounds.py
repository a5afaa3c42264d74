def _plain(c):
    return lambda d: d.rect(0,0,1080,1920,fill=c)
LIORA=[("plain",_plain("#ffe"))]; PROM=[("plain",_plain("#223"))]; COUPLE=[("plain",_plain("#fee"))]
